/*
 * Defines the abstract interface for splash ads, open ads, test devices and background queries, so
 * the forwarding code depends on no concrete client and can delete one through the base.
 */
#pragma once
// IAdmobExtClient: what AdmobExtension forwards to.

#include <string>

namespace town {

class IAdmobExtClient {
  public:
    virtual ~IAdmobExtClient() = default;
    virtual void Init() = 0;
    virtual void InitSplash(const std::string& adId) = 0;
    virtual void ShowSplash(float timeoutInSeconds) = 0;
    virtual void CacheOpenAd(const std::string& adId, int count) = 0;
    virtual void ShowOpenAd() = 0;
    virtual bool IsAppBackground() = 0;
    virtual void AddTestDevice(const std::string& device) = 0;
    virtual bool IsFromBackground() = 0;
};

}  // namespace town
