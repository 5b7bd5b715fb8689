// gesto_server_config.h: where the app server and the sign-in services are, from configuration.
//
// The deployment's settings file "online.json" in the user data folder is read when there is one,
// else the one shipped in data/. Nothing of it is compiled in: without a server address the app
// offers no sign-in and no backup. Every address must be https; any other is left out (one line).
//
//   {"baseURL": "https://app.example.org:6060",
//    "backupServerURL": "https://app.example.org:8080/upload/savefile",
//    "infoURL": "https://app.example.org:6060/ipinfo",
//    "trustedCertificates": "",                  // a PEM bundle in place of the system's
//    "google": {"clientId": "...", "authorizeUrl": "https://...", "tokenUrl": "https://..."},
//    "facebook": {"clientId": "...", "authorizeUrl": "...", "tokenUrl": "...", "graphUrl": "..."}}
#pragma once

#include "platform/fields.h"

#include <string>

struct GestoOAuthClient {
    std::string clientId;
    // Installed programs cannot keep a secret; some services still want the value they issued.
    std::string clientSecret;
    std::string authorizeUrl;
    std::string tokenUrl;
    // The address Graph queries go under (Facebook, "https://graph.facebook.com/v18.0/").
    std::string graphUrl;
    std::string scope;
    PLAT_FIELDS(GestoOAuthClient, clientId, clientSecret, authorizeUrl, tokenUrl, graphUrl, scope)
};

struct GestoServerConfig {
    std::string baseURL;
    std::string backupServerURL;
    std::string infoURL;
    std::string trustedCertificates;
    GestoOAuthClient google;
    GestoOAuthClient facebook;
    PLAT_FIELDS(GestoServerConfig, baseURL, backupServerURL, infoURL, trustedCertificates, google, facebook)

    // The settings file as described above; a missing or unreadable file gives no addresses.
    static GestoServerConfig Read();
};
