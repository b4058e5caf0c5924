#include "game/life/car.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/life/car_collider.h"

namespace town {

namespace {

// The map is drawn slanted: each heading runs diagonally on screen.
// 上 and 左 drive up the screen and show the "up" view; 下 and 右 the "down" view.
bool showsUpView(方向 way) { return way == 方向::上 || way == 方向::左; }
bool isMirrored(方向 way) { return way == 方向::下 || way == 方向::左; }

}  // namespace

engine::Vec2 Car::StepFor(方向 way) {
    switch (way) {
        case 方向::上:
            return {0.02f, 0.0115f};
        case 方向::下:
            return {-0.02f, -0.0115f};
        case 方向::左:
            return {-0.02f, 0.0115f};
        case 方向::右:
            return {0.02f, -0.0115f};
    }
    return {};
}

void Car::visitFields(engine::FieldVisitor& v) {
    v.visit("way", way);
    v.visit("up", up);
    v.visit("down", down);
    v.visit("scale", scale);
    v.visit("colider_up", colider_up);
    v.visit("colider_down", colider_down);
}

void Car::Changeway(engine::Vec3 pos, 方向 newWay) {
    SetValue();
    transform().setPosition(pos);
    way = newWay;
    ChangeCar();
}

void Car::Changeway(方向 newWay) {
    way = newWay;
    ChangeCar();
}

void Car::SetValue() {
    scale = {-1, 1, 1};
    const int model = context().random().wholeNumber(0, 2);
    if (auto* resources = context().findSingle<engine::Resources>()) {
        up = resources->sprite("Sprite/Car/car_up_" + std::to_string(model));
        down = resources->sprite("Sprite/Car/car_down_" + std::to_string(model));
    }
    engine::Object* upSensor = object().find("up");
    engine::Object* downSensor = object().find("down");
    colider_up = upSensor ? upSensor->handle() : nullptr;
    colider_down = downSensor ? downSensor->handle() : nullptr;
    for (engine::Object* sensor : {upSensor, downSensor}) {
        if (!sensor) continue;
        sensor->addComponent<CarCollider>().car = this;
    }
}

void Car::ChangeCar() {
    auto* image = object().getComponent<engine::Image>();
    if (!image) return;
    image->sprite = showsUpView(way) ? up : down;
    image->setNativeSize();
    transform().setLocalScale(isMirrored(way) ? scale : engine::Vec3{1, 1, 1});
    engine::Object* upSensor = colider_up.get();
    engine::Object* downSensor = colider_down.get();
    if (!upSensor || !downSensor) return;
    upSensor->setActive(showsUpView(way));
    downSensor->setActive(!showsUpView(way));
}

// The step is turned into the parent's space and added there, so that a
// long drive does not gather the rounding of a world-to-local round trip.
void Car::fixedUpdate() {
    engine::Vec2 step = StepFor(way);
    if (const engine::Object* parent = object().parent()) {
        step = parent->transform().worldToLocal().applyVector(step);
    }
    const engine::Vec3 at = transform().localPosition();
    transform().setLocalPosition({at.x + step.x, at.y + step.y, at.z});
}

void Car::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("MapOutwater")) object().destroy();
}

}  // namespace town
