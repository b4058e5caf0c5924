// The event log of the simulated Android host: each event as one JSON line
// (time, name, and for a property event its name, Java type and value) in
// the data folder, written on the host's analytics thread.

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/bridge/java_bridge.h"
#include "game/host/android_host.h"
#include "game/host/android_host_classes.h"
#include "game/host/host_names.h"

namespace town {

namespace {

using engine::JavaArgs;
using engine::JavaValue;

// The boxed Java type of a property value and the value as JSON.
std::pair<const char*, nlohmann::json> typedValue(const JavaValue& value) {
    // `std::get_if` matches the exact type held, so nothing is widened: a float 0.5 is logged as
    // "Float", never as "Double". Any type not tested here, such as an object, ends in the
    // exception below.
    if (auto* v = std::get_if<double>(&value)) return {"Double", *v};
    if (auto* v = std::get_if<float>(&value)) return {"Float", *v};
    if (auto* v = std::get_if<std::string>(&value)) return {"String", *v};
    if (auto* v = std::get_if<std::int32_t>(&value)) return {"Integer", *v};
    if (auto* v = std::get_if<bool>(&value)) return {"Boolean", *v};
    throw engine::JavaException(engine::JavaException::Kind::BadArgument,
                                std::string("logEvent: a value of type ") +
                                    engine::javaTypeName(value) + " cannot be logged");
}

// The wall clock as a fraction of seconds: 1500 ms after the epoch gives 1.5. It can jump when the
// device's clock is set.
double secondsSinceEpoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Builds each event on the calling thread and leaves the file work to the analytics thread.
// start() has to come before logEvent.
class AnalyticsManager : public engine::JavaObject {
  public:
    AnalyticsManager(AndroidHost& host, std::shared_ptr<engine::ThreadMailbox<std::string>> errors)
        : engine::JavaObject(host::kAnalyticsClass), host_(host), errors_(std::move(errors)) {
        defineMethod("start", 0, [this](const JavaArgs&) {
            started_ = true;
            return JavaValue();
        });
        defineMethod("logEvent", 1, [this](const JavaArgs& a) {
            write(nlohmann::json{{"name", a.get<std::string>(0)}});
            return JavaValue();
        });
        defineMethod("logEvent", 3, [this](const JavaArgs& a) {
            // The raw value is passed on, since its held type is part of the event. A type that
            // cannot be logged throws here, before write() looks at `started_`.
            auto [type, value] = typedValue(a[2]);
            write(nlohmann::json{{"name", a.get<std::string>(0)},
                                 {"property", a.get<std::string>(1)},
                                 {"type", type},
                                 {"value", value}});
            return JavaValue();
        });
    }

  private:
    void write(nlohmann::json event) {
        // An early event is reported through the mailbox and lost: a later start() does not bring
        // it back, and the caller sees a normal return.
        if (!started_) {
            errors_->post("VornAnalyticsManager: event " + event["name"].get<std::string>() +
                          " before start() is dropped");
            return;
        }
        // Stamped on the calling thread, so a busy analytics thread does not shift the event's
        // time.
        event["time"] = secondsSinceEpoch();
        const std::string line = event.dump();
        const std::filesystem::path file =
            host_.settings().dataFolder / AndroidHost::kAnalyticsFile;
        // The task owns copies of path and line and does not touch this object. Append mode
        // creates the file if needed and keeps earlier lines. A failed open, for example in a
        // missing folder, throws on the analytics thread, not in the caller.
        host_.analyticsThread().post([file, line] {
            std::ofstream out(file, std::ios::app);
            out << line << '\n';
            if (!out) throw std::runtime_error("cannot write " + file.string());
        });
    }

    AndroidHost& host_;
    std::shared_ptr<engine::ThreadMailbox<std::string>> errors_;
    bool started_ = false;
};

class AnalyticsClass : public engine::JavaObject {
  public:
    AnalyticsClass(AndroidHost& host, std::shared_ptr<engine::ThreadMailbox<std::string>> errors)
        : engine::JavaObject(host::kAnalyticsClass) {
        defineMethod("getInstance", 0, [this, &host, errors](const JavaArgs&) {
            // Created on first use and then kept, so that a start() on one returned reference
            // holds for later getInstance calls too.
            if (!instance_) instance_ = std::make_shared<AnalyticsManager>(host, errors);
            return JavaValue(instance_);
        });
    }

  private:
    engine::JavaObjectPtr instance_;
};

}  // namespace

void defineHostAnalytics(engine::JavaBridge& bridge, AndroidHost& host,
                         std::shared_ptr<engine::ThreadMailbox<std::string>> errors) {
    bridge.defineClass(host::kAnalyticsClass,
                       std::make_shared<AnalyticsClass>(host, std::move(errors)));
}

}  // namespace town
