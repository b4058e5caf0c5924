// weakCall: an action bound to a component runs while the component lives,
// with its bound arguments first and the call's own arguments after them,
// and does nothing once the component is gone.

#include "engine/core/weak_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "probe.h"

namespace engine::testing {
namespace {

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)

  public:
    std::vector<std::string>* heard = nullptr;
    void hear(const std::string& what) { heard->push_back(what); }
    void pair(const std::string& bound, int payload) {
        heard->push_back(bound + std::to_string(payload));
    }
};

TEST(WeakCall, CallsWhileTheComponentLivesAndNothingAfterwards) {
    Context context;
    Object& holder = Object::createRoot(context, "Holder");
    Recorder& recorder = holder.addComponent<Recorder>();
    std::vector<std::string> heard;
    recorder.heard = &heard;

    const std::function<void()> bound = weakCall(recorder, &Recorder::hear, std::string("tap"));
    const std::function<void(int)> withPayload =
        weakCall(recorder, &Recorder::pair, std::string("size "));
    const std::function<void(const std::string&)> callable =
        weakCall(recorder, [](Recorder& r, const std::string& what) { r.hear("lambda " + what); });
    Object& other = Object::createRoot(context, "Other");
    const std::function<void()> onObject =
        weakCall(other, [&heard](Object& o) { heard.push_back(o.name()); });

    bound();
    withPayload(3);
    callable("x");
    onObject();
    EXPECT_EQ(heard, (std::vector<std::string>{"tap", "size 3", "lambda x", "Other"}));

    other.destroy();
    holder.destroy();
    // Until the end of the frame both still exist, and the calls still run.
    onObject();
    bound();
    EXPECT_EQ(heard.size(), 6u);
    context.runFrame(kFrame);
    onObject();
    bound();
    withPayload(4);
    callable("y");
    EXPECT_EQ(heard.size(), 6u) << "an action ran on a destroyed component or object";
}

}  // namespace
}  // namespace engine::testing
