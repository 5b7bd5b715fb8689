/*
 * Mirrors one sign-in record between its fields and four preference keys. Construction loads it,
 * and both a new sign-in and a reset write the whole record back at once.
 */
#include "online/gesto_certification_info.h"

#include "platform/prefs.h"

using namespace plat;

void gestoCertificationInfo::LoadCertification() {
    SecurePrefs& p = prefs();
    // With nothing stored, the defaults give a signed-out record of type 0.
    isSuccessCertification = p.readBool("certification_done", false);
    token = p.readString("certi_token", "");
    userID = p.readString("certi_userID", "");
    loginType = p.readInt("certi_type", 0);
}

void gestoCertificationInfo::CreateNewCertification(const std::string& newToken, const std::string& newUserID,
                                                    int newLoginType) {
    token = newToken;
    userID = newUserID;
    isSuccessCertification = true;
    loginType = newLoginType;
    SaveCertification_User();
}

void gestoCertificationInfo::SaveCertification_User() { SaveThis(); }

void gestoCertificationInfo::SaveThis() {
    SecurePrefs& p = prefs();
    p.writeBool("certification_done", isSuccessCertification);
    p.writeString("certi_token", token);
    p.writeString("certi_userID", userID);
    p.writeInt("certi_type", loginType);
    // One commit follows all four writes, so the keys are handed over together.
    p.commit();
}

void gestoCertificationInfo::ResetCertification() {
    isSuccessCertification = false;
    token.clear();
    userID.clear();
    // Saving at once keeps the old sign-in from returning at the next load.
    SaveThis();
}

std::string gestoCertificationInfo::GetUserIDString() const { return userID.empty() ? "Guest" : userID; }
