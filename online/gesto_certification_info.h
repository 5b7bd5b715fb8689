// gesto_certification_info.h: the last successful sign-in, kept in the preference store.
//
//   gestoCertificationInfo record;   // reads the stored sign-in
//   record.CreateNewCertification(userKey, userID, 2);
//   label = record.GetUserIDString(); // the user id, or "Guest"
//
// Keys: "certification_done", "certi_token", "certi_userID", "certi_type".
#pragma once

#include <string>

class gestoCertificationInfo {
public:
    bool isSuccessCertification = false;
    // The user key sent to the server (never proof of identity on its own).
    std::string token;
    std::string userID;
    // 0 the device's game services, 1 Facebook, 2 Google, 3 Apple.
    int loginType = 0;

    gestoCertificationInfo() { LoadCertification(); }

    void LoadCertification();
    void CreateNewCertification(const std::string& newToken, const std::string& newUserID, int newLoginType);
    void SaveCertification_User();
    void SaveThis();
    // Signed out; the kind of the last sign-in stays.
    void ResetCertification();
    std::string GetUserIDString() const;
};
