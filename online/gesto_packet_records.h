// gesto_packet_records.h: the records the app server's requests and replies carry.
//
// Each record's JSON form is one compact object whose keys are its field names in declared order.
// The sign-in requests carry the provider's token beside the user key, so that the server checks
// who is asking; the user lookup's reply gives the session that later requests carry.
#pragma once

#include "platform/fields.h"

#include <string>
#include <vector>

// The request kinds; each selects an address and is the request's tag.
enum class PID : int {
    USERINFO_REGIST = 0,
    USERINFO_GET = 1,
    REQUEST_SERVERINFO = 6,
    REQUEST_CHECK_MY_BACKUP_PROJECT = 7,
    REQUEST_DOWNLOAD_MY_BACUPFILE = 8,
};

struct SendUerInfoRegist {
    std::string userkey;
    int platformid = 0;
    std::string idtoken;
    PLAT_FIELDS(SendUerInfoRegist, userkey, platformid, idtoken)
};

struct SendUserInfoGet {
    std::string userkey;
    int platformid = 0;
    std::string idtoken;
    PLAT_FIELDS(SendUserInfoGet, userkey, platformid, idtoken)
};

// Asks which backup file the server keeps for the signed-in user.
struct SendCheckBackupFile {
    std::string filename;
    PLAT_FIELDS(SendCheckBackupFile, filename)
};

struct DownloadBackupFile {
    std::string userID;
    std::string filename;
    PLAT_FIELDS(DownloadBackupFile, userID, filename)
};

struct RecvUserInfoRegist {
    std::string status;
    std::string data;
    PLAT_FIELDS(RecvUserInfoRegist, status, data)
};

struct UserInfoGetDItemlist {
    std::vector<std::string> items;
    PLAT_FIELDS(UserInfoGetDItemlist, items)
};

struct UserInfoGetData {
    std::string userid;
    UserInfoGetDItemlist itemlist;
    int platform = 0;
    std::string session;
    PLAT_FIELDS(UserInfoGetData, userid, itemlist, platform, session)
};

struct RecveUserInfoGet {
    std::string status;
    UserInfoGetData data;
    PLAT_FIELDS(RecveUserInfoGet, status, data)
};

// The reply of the backup check and of the upload: `data` names the server's backup file.
struct RecvCheckBackupFile {
    std::string status;
    std::string data;
    PLAT_FIELDS(RecvCheckBackupFile, status, data)
};

struct RecvServerIP {
    std::string status;
    std::string ipinfo;
    std::string downinfo;
    PLAT_FIELDS(RecvServerIP, status, ipinfo, downinfo)
};
