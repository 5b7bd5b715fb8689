// The app server's codec and records: Base64 bodies of compact JSON in field order, the repair of
// replies written as dictionaries or with nested objects as strings, the addresses of the kinds,
// and the login record's keys.
#include "online/gesto_certification_info.h"
#include "online/gesto_packet_manager.h"
#include "platform/prefs.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The expected strings are written out in full, so a change in field order, spacing or number
// format fails here before it reaches a server.
TEST(PacketManager, BodiesAreBase64OfCompactJsonInFieldOrder) {
    const SendUserInfoGet get{"k.gplus.android", 1, "tok"};
    const std::string json = GestoPacketManager::GetJSonString(get);
    EXPECT_EQ(json, R"({"userkey":"k.gplus.android","platformid":1,"idtoken":"tok"})");
    const Bytes body = Base64Tool::Encoding(json);
    EXPECT_EQ(std::string(body.begin(), body.end()),
              "eyJ1c2Vya2V5Ijoiay5ncGx1cy5hbmRyb2lkIiwicGxhdGZvcm1pZCI6MSwiaWR0b2tlbiI6InRvayJ9");
    EXPECT_EQ(Base64Tool::Decoding(std::string(body.begin(), body.end())), json);
    // Spaces are outside the Base64 alphabet. The decoder answers with nothing rather than with
    // the part it could read.
    EXPECT_EQ(Base64Tool::Decoding("not base64 at all"), std::nullopt);
}

TEST(PacketManager, RepliesAreRepairedIntoTheirRecords) {
    // The three cases are the same reply in three spellings, and each has its own user id so that
    // a result cannot come from another case.
    const struct {
        const char* what;
        std::string decoded;  // the reply's text before the repair
        std::string status, userid;
    } cases[] = {
        {"plain JSON", R"({"status":"ok","data":{"userid":"U9"}})", "ok", "U9"},
        {"a dictionary with u-prefixed strings", "{u'status': u'ok', u'data': {u'userid': u'U8'}}", "ok", "U8"},
        {"the nested object as an escaped string", R"({"status":"ok","data":"{\"userid\":\"U7\"}"})", "ok", "U7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ReadReply expects a Base64 body, so the text is encoded first and passes through
        // decoding, repair and mapping in turn.
        const Bytes body = Base64Tool::Encoding(c.decoded);
        const http::Response resp(200, "OK", body);
        const std::optional<RecveUserInfoGet> reply = GestoPacketManager::ReadReply<RecveUserInfoGet>(resp);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->data.userid, c.userid);
    }
    // The repair is blind: an apostrophe in a value breaks the reply, which then does not map.
    const http::Response broken(200, "OK", Base64Tool::Encoding(R"({"status":"it's ok"})"));
    EXPECT_EQ(GestoPacketManager::ReadReply<RecvUserInfoRegist>(broken), std::nullopt);
}

// The configuration is shared by the whole class, not held by an object, so the test sets it and
// clears it again at the end.
TEST(PacketManager, AddressesFollowTheKindAndTheConfiguredServer) {
    GestoServerConfig config;
    config.baseURL = "https://app.example.org:6060";
    GestoPacketManager::Configure(config);
    // The path is appended to the base address as it stands, port included.
    EXPECT_EQ(GestoPacketManager::GetUri(PID::USERINFO_GET), "https://app.example.org:6060/user/info");
    EXPECT_EQ(GestoPacketManager::GetUri(PID::USERINFO_REGIST), "https://app.example.org:6060/user/regist");
    EXPECT_EQ(GestoPacketManager::GetUri(PID::REQUEST_CHECK_MY_BACKUP_PROJECT), "https://app.example.org:6060/user/CheckSaveData");
    EXPECT_EQ(GestoPacketManager::GetUri(PID::REQUEST_DOWNLOAD_MY_BACUPFILE), "https://app.example.org:6060/upload/getsavedata");
    // A kind without a path gives an empty address, not the bare server address.
    EXPECT_EQ(GestoPacketManager::GetUri(PID::REQUEST_SERVERINFO), "");
    // An empty configuration counts as none. It also keeps the example address from reaching tests
    // that run later in the same process.
    GestoPacketManager::Configure({});
    EXPECT_FALSE(GestoPacketManager::isConfigured());
    EXPECT_FALSE(GestoPacketManager::Connect(PID::USERINFO_GET, SendUserInfoGet{}, nullptr)) << "nowhere to send it";
}

TEST(LoginRecord, KeepsTheLastSignInAcrossRuns) {
    plat::testing::Harness h;
    {
        // The first record lives in its own block, so it is gone before the preferences are closed
        // and the next record can only learn its values from the store.
        gestoCertificationInfo fresh;
        EXPECT_FALSE(fresh.isSuccessCertification);
        EXPECT_EQ(fresh.GetUserIDString(), "Guest");
        // An empty user id still counts as signed in, so the success flag and the displayed id
        // have to be checked separately.
        fresh.CreateNewCertification("a@b.fb.android", "", 1);
        EXPECT_TRUE(fresh.isSuccessCertification);
        EXPECT_EQ(fresh.GetUserIDString(), "Guest") << "signed in without a user id still shows the guest";
        fresh.CreateNewCertification("a@b.fb.android", "U3", 1);
    }
    // Closing the preferences stands for the end of a run: the next record has to read the store
    // again.
    closePrefs();
    gestoCertificationInfo again;
    EXPECT_TRUE(again.isSuccessCertification);
    EXPECT_EQ(again.GetUserIDString(), "U3");
    again.ResetCertification();
    closePrefs();
    gestoCertificationInfo reset;
    EXPECT_FALSE(reset.isSuccessCertification);
    EXPECT_EQ(reset.token, "");
    // The value 1 is the last argument given to CreateNewCertification. With a default of 0,
    // reading 1 shows that the reset left the key in place.
    EXPECT_EQ(prefs().readInt("certi_type", 0), 1) << "the kind of the last sign-in stays";
}

}  // namespace
