#pragma once
// A small generator of hostile JSON bodies in the spirit of the public JSON
// parser test suites (none is packaged for Debian): every cut of a valid
// document, deep nesting, broken strings, numbers and bytes, and valid
// documents whose keys hold values of the wrong type.

#include <string>
#include <vector>

namespace town::testing {

inline std::vector<std::string> hostileJsonBodies(const std::string& valid) {
    std::vector<std::string> cases;
    for (std::size_t cut = 1; cut < valid.size(); ++cut) cases.push_back(valid.substr(0, cut));
    cases.push_back(std::string(100000, '['));
    cases.push_back(std::string(5000, '[') + std::string(5000, ']'));
    cases.push_back("{\"games\":" + std::string(3000, '[') + std::string(3000, ']') + "}");
    cases.push_back(std::string(50000, '{'));
    for (const char* text : {
             "", " ", "null", "true", "0", "-0", "1e999", "-1e999", "\"off\"", "[]", "[{}]",
             "{", "}", "{\"status\"}", "{\"status\":}", "{\"status\":\"off\",}", "{,}",
             "{'status':'on'}", "{\"a\":NaN}", "{\"a\":Infinity}", "{\"a\":01}", "{\"a\":1.}",
             "{\"a\":.5}", "{\"a\":0x10}", "{\"a\":\"\\u00\"}", "{\"a\":\"\\uD800\"}",
             "{\"a\":\"\\uDC00\\uD800\"}", "{\"a\":\"tab\there\"}", "{\"a\":\"\\x41\"}",
             "\xEF\xBB\xBF{}", "{\"a\":\"\xC0\xAF\"}", "{\"a\":\"\xFF\xFE\"}",
             "{\"a\":\"\xED\xA0\x80\"}", "{\"a\":1}garbage", "{} {}", "/* c */ {}",
             "{\"games\":[{\"icon\":1,\"link\":[]}],\"reclist\":[0]}",
             "{\"status\":5,\"baseUrl\":[],\"hoticon\":{},\"rec\":\"x\",\"reclist\":\"0\"}",
             "{\"reclist\":[1.5,\"2\",null,-1,2147483648,-2147483649,1e300,true],\"games\":[]}",
             "{\"list\":[0,0,0,0,0,0,0,0,0,0,0,0],\"games\":[{}]}",
             "{\"games\":null,\"list\":null,\"reclist\":null,\"newGame\":null,\"feature\":5}",
             "{\"status\":\"on\",\"status\":\"off\"}", "{\"status\":\"OFF\"}",
             "{\"\":\"\",\"\\u0000\":\"\\u0000\"}",
         }) {
        cases.emplace_back(text);
    }
    cases.emplace_back("{\"a\":\"\0\"}", 9);
    std::string noise;
    std::uint32_t state = 12345;
    for (int n = 0; n < 64; ++n) {
        noise.clear();
        for (int i = 0; i < 200; ++i) {
            state = state * 1664525u + 1013904223u;
            noise += static_cast<char>(state >> 24);
        }
        cases.push_back(noise);
        // Noise spliced into the valid document.
        cases.push_back(valid.substr(0, valid.size() / 2) + noise + valid.substr(valid.size() / 2));
    }
    return cases;
}

}  // namespace town::testing
