#pragma once
// A certificate authority and a server certificate for 127.0.0.1 and
// localhost, made fresh with OpenSSL whenever a test or a demo server starts,
// so no private key is ever committed. Clients trust the server through
// caFile; a second, unrelated authority stands for a server nobody trusts.

#include <filesystem>
#include <string>

namespace promo {

struct TestCertificates {
    std::filesystem::path caFile;    // PEM: the authority clients trust
    std::filesystem::path certFile;  // PEM: the server's certificate, signed by it
    std::filesystem::path keyFile;   // PEM: the server's private key
};

// Writes ca.pem, server.pem and server.key into folder (created when
// missing). Throws std::runtime_error when OpenSSL fails.
TestCertificates makeTestCertificates(const std::filesystem::path& folder);

}  // namespace promo
