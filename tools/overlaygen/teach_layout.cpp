#include "tools/overlaygen/teach_layout.h"

namespace overlaygen {

namespace {

// The tool bar as the game scene lays it out: the panel stands on the bottom
// edge, 171.6 units high, with the element buttons across its middle, 167.6
// units apart, the building tool first and the water tool third.
constexpr double kToolY = 85.8;
constexpr double kBuildingToolX = -419.0;
constexpr double kWaterToolX = -83.8;
constexpr double kToolSide = 146;
// The cell target, from the middle of the screen.
constexpr double kCellY = 50;
constexpr double kCellWidth = 110, kCellHeight = 56;

// The pulsing ring around the target and the hand pointing down at it.
Json marker(double ring) {
    return Json::array(
        {object("ring", rect(vec(0, 0), vec(ring, ring)),
                Json::array({image("UI/Teach/ring"), {{"type", "TeachPulse"}}})),
         object("hand", rect(vec(18, ring * 0.45), vec(150, 150), vec(0.5, 0.5), vec(0.5, 0)),
                Json::array({image("UI/Teach/point"), {{"type", "TeachPulse"}, {"amount", 0.06}}}))});
}

Json tapStep(const std::string& name, Json target, double ring) {
    Json btn = object("btn", std::move(target),
                      Json::array({colour("#FFFFFF00", true), button()}), marker(ring));
    return inactive(object(name, stretch(), Json::array({colour("#0A183014", true)}),
                           Json::array({btn})));
}

Json toolTarget(double x) {
    return rect(vec(x, kToolY), vec(kToolSide, kToolSide), vec(0.5, 0));
}

Json cellTarget() { return rect(vec(0, kCellY), vec(kCellWidth, kCellHeight)); }

}  // namespace

Json teachOverlay() {
    Json waiting = inactive(object(
        "wait", stretch(), Json::array({colour("#0A18302E", true)}),
        Json::array({object("bubble", rect(vec(0, -190), vec(330, 210), vec(0.5, 1)),
                            Json::array({image("UI/Teach/wait"), {{"type", "TeachPulse"}, {"amount", 0.04}}}))})));
    Json components = overlayCanvas(5);
    components.push_back({{"type", "FirstGameTeach"}});
    return object("Teach", rect(vec(0, 0), vec(1920, 1080)), components,
                  Json::array({waiting, tapStep("one", toolTarget(kBuildingToolX), 210),
                               tapStep("two", cellTarget(), 150),
                               tapStep("three", toolTarget(kWaterToolX), 210),
                               tapStep("four", cellTarget(), 150)}));
}

}  // namespace overlaygen
