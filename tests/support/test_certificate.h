// test_certificate.h: a self-signed certificate for 127.0.0.1, made afresh for a test run, that the
// program under test is told to trust (and nothing else trusts).
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace refserver {

// Makes a fresh P-256 key, builds a certificate around it, signs the certificate with that same
// key and writes both to disk as PEM. One `ok` flag carries the outcome through the steps, and the
// OpenSSL objects are freed on success and failure alike.
struct TestCertificate {
    std::string certFile;
    std::string keyFile;

    // Writes "server.pem" and "server.key" into `folder`; empty paths when OpenSSL fails.
    static TestCertificate make(const std::string& folder) {
        TestCertificate out;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        bool ok = key && cert;
        if (ok) {
            // The version field counts from zero, so 2 means X.509 v3, which extensions need.
            X509_set_version(cert, 2);
            ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
            // Starting an hour in the past tolerates a peer whose clock runs slightly behind.
            X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
            X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
            X509_set_pubkey(cert, key);
            X509_NAME* name = X509_get_subject_name(cert);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
            X509_set_issuer_name(cert, name);
            X509V3_CTX ctx;
            X509V3_set_ctx_nodb(&ctx);
            X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
            // Clients match an IP address against the alternative name; CA:TRUE lets the
            // certificate act as its own trust anchor.
            for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                      std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
                X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
                ok = ok && ext && X509_add_ext(cert, ext, -1);
                // X509_add_ext stores a copy, so this one is freed either way; null is accepted.
                X509_EXTENSION_free(ext);
            }
            // Signing comes last because the signature covers every field set above.
            ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
        }
        if (ok) {
            out.certFile = folder + "/server.pem";
            out.keyFile = folder + "/server.key";
            FILE* c = std::fopen(out.certFile.c_str(), "wb");
            FILE* k = std::fopen(out.keyFile.c_str(), "wb");
            ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
            if (c) std::fclose(c);
            if (k) std::fclose(k);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        // The paths were filled in before writing, so a failed write must clear them.
        if (!ok) out = {};
        return out;
    }
};

}  // namespace refserver
