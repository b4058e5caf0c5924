/*
 * Makes a self-signed authority and a server certificate signed by it, and writes them as PEM
 * files. makeTestCertificates runs the steps in order: the authority has to be complete first,
 * because the server certificate takes its issuer name and key identifier from it. OpenSSL objects
 * are held by unique_ptr, so they are freed when require throws.
 */
#include "tools/promoserver/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace promo {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void require(bool good, const char* what) {
    if (!good) throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr makeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation failed");
    return key;
}

// X509_add_ext stores a copy, so the extension made here is freed afterwards. Values such as
// "hash" and "keyid" are worked out from the certificates in ctx, which therefore need their
// public keys already set.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    require(extension != nullptr, "bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

CertPtr makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                        EVP_PKEY* issuerKey, bool authority) {
    CertPtr cert(X509_new());
    require(cert != nullptr, "X509_new failed");
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which tolerates a client clock running slightly behind, until seven
    // days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate signs itself. Its subject name must be filled in before
    // this point, since it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (authority) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host against these names, and url() uses the IP address, so the IP
        // entry is needed beside localhost.
        addExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    require(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
    return cert;
}

void writeCert(const std::filesystem::path& path, X509* cert) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot write the certificate file");
    const bool good = PEM_write_X509(file, cert) == 1;
    std::fclose(file);
    require(good, "PEM_write_X509 failed");
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot write the key file");
    const bool good = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closed before the result is checked, so a failed write does not leak the handle.
    std::fclose(file);
    require(good, "PEM_write_PrivateKey failed");
}

}  // namespace

// The authority's key is not written out and is gone on return. A new call makes a new authority,
// so clients must load the new ca.pem.
TestCertificates makeTestCertificates(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    KeyPtr caKey = makeKey();
    CertPtr ca = makeCertificate(caKey.get(), "Tiny Town test authority", 1, nullptr, nullptr, true);
    KeyPtr serverKey = makeKey();
    CertPtr server =
        makeCertificate(serverKey.get(), "localhost", 2, ca.get(), caKey.get(), false);
    TestCertificates files{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    writeCert(files.caFile, ca.get());
    writeCert(files.certFile, server.get());
    writeKey(files.keyFile, serverKey.get());
    return files;
}

}  // namespace promo
