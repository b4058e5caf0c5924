#pragma once
// The more-games panel: GetNetApp fills its NetApp buttons from the web
// host's "/appinfo/getPlexaInfo/" document (a store link and an icon each)
// and, on Android, puts the document's "more" picture on every button. It
// runs on phones only ("android" or "ios"); elsewhere it asks nothing. A
// NetApp button opens its link behind the parental gate.
//
// Decided here: with fewer apps than buttons the remaining buttons stay as
// they are and the "more" picture still loads; a request or document that
// fails, or a picture that does not arrive, leaves the buttons unchanged.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/fields.h"

namespace town::CPNS {

class NetApp : public engine::Behaviour {
    ENGINE_COMPONENT(NetApp)
  public:
    void SetClick(const std::string& url);
    void SetTexture(std::shared_ptr<engine::Bitmap> texture);
    void SetMoreApp(std::shared_ptr<engine::Bitmap> texture);
};

class GetNetApp : public engine::Behaviour {
    ENGINE_COMPONENT(GetNetApp)
  public:
    static constexpr int kLargeIosWidth = 1400;

    std::vector<engine::Handle<engine::Object>> apps;
    std::vector<engine::Handle<engine::Object>> ipadapps;

    void visitFields(engine::FieldVisitor& v) override;
    void start() override;

  private:
    engine::Coroutine load(std::string platform);
    std::vector<NetApp*> buttons() const;
};

}  // namespace town::CPNS
