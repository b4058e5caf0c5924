// Cost of one physics step as the number of colliders grows, as ratios
// measured in the same run:
//   per-collider cost of a step at 1,000 and 4,000 colliders against 200;
//   the step against a brute-force check of every pair of the same colliders
//   (same placement, same rules, same narrow phase, no grid, and no hooks:
//   the step does more than its reference). The two must find the same
//   number of contacts, or the row says DISAGREE.
// Colliders are laid out like a busy town on a map of 18 x 18 cells (one
// cell = one unit): buildings are solid boxes of 0.8 cells without a
// rigidbody, animals small circles on dynamic bodies with a contact
// behaviour, car sensors small trigger boxes on kinematic bodies. Animals and
// cars move every step, so contacts begin and end all the time. The map
// keeps its size, so at 4,000 colliders it is 20 times as crowded as at 200;
// a second series keeps the crowding of 200 by growing the map, which shows
// the cost of the grid alone.
//
// Layouts are measured round by round in rotating order, because the host's
// speed drifts for seconds at a time; medians and p10-p90 are printed.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 41;
constexpr int kStepsPerRound = 5;
constexpr float kMapCells = 18;

// What a game behaviour on an animal does with a contact at the least: look.
class ContactCounter : public Behaviour {
    ENGINE_COMPONENT(ContactCounter)
  public:
    long long seen = 0;
    void onTriggerEnter(Collider& other) override { seen += other.isTrigger; }
    void onTriggerStay(Collider& other) override { seen += other.isTrigger; }
    void onTriggerExit(Collider& other) override { seen += other.isTrigger; }
    void onCollisionStay(Collider& other) override { seen += other.isTrigger; }
};

struct Mover {
    Handle<Object> object;
    Vec2 velocity;
};

struct Town {
    std::unique_ptr<Context> context;
    PhysicsWorld* world = nullptr;
    std::vector<Handle<Collider>> colliders;
    std::vector<Mover> movers;
    float side = kMapCells;
    int count = 0;
};

Object& cell(Object& map, std::mt19937& random, float side) {
    std::uniform_real_distribution<float> place(0, side);
    Object& o = map.createChild("piece");
    o.transform().setLocalPosition({place(random), place(random)});
    return o;
}

std::unique_ptr<Town> buildTown(int count, float side) {
    auto town = std::make_unique<Town>();
    town->context = std::make_unique<Context>(static_cast<std::uint32_t>(count));
    physics::install(*town->context);
    town->world = &town->context->single<PhysicsWorld>();
    town->side = side;
    town->count = count;
    std::mt19937 random(static_cast<unsigned>(count) * 7919u + static_cast<unsigned>(side));
    std::uniform_real_distribution<float> speed(-0.02f, 0.02f);
    Object& map = Object::createRoot(*town->context, "Map");
    for (int i = 0; i < count; ++i) {
        Object& o = cell(map, random, side);
        Collider* collider = nullptr;
        switch (i % 10) {
            case 0:
            case 1:
            case 2: {
                auto& box = o.addComponent<BoxCollider>();
                box.size = {0.8f, 0.8f};
                collider = &box;
                break;
            }
            case 3:
            case 4:
            case 5: {
                o.addComponent<Rigidbody>().bodyType = BodyType::Dynamic;
                auto& circle = o.addComponent<CircleCollider>();
                circle.radius = 0.15f;
                o.addComponent<ContactCounter>();
                collider = &circle;
                town->movers.push_back({o.handle(), {speed(random), speed(random)}});
                break;
            }
            default: {
                o.addComponent<Rigidbody>().bodyType = BodyType::Kinematic;
                auto& sensor = o.addComponent<BoxCollider>();
                sensor.size = {0.2f, 0.1f};
                sensor.isTrigger = true;
                o.addComponent<ContactCounter>();
                collider = &sensor;
                town->movers.push_back({o.handle(), {0.02f, i % 2 ? 0.0115f : -0.0115f}});
                break;
            }
        }
        town->colliders.emplace_back(collider);
    }
    return town;
}

// Moves every animal and car a step, turning back at the map's edges.
void drive(Town& town) {
    for (Mover& m : town.movers) {
        Transform& t = m.object->transform();
        Vec3 p = t.localPosition() + Vec3(m.velocity);
        if (p.x < 0 || p.x > town.side) m.velocity.x = -m.velocity.x;
        if (p.y < 0 || p.y > town.side) m.velocity.y = -m.velocity.y;
        t.setLocalPosition(p);
    }
}

// The same work as a step's detection, every pair checked.
std::size_t bruteForceContacts(Town& town) {
    struct Live {
        const Collider* collider;
        const Rigidbody* body;
        BodyType type;
        WorldShape shape;
    };
    std::vector<Live> live;
    live.reserve(town.colliders.size());
    for (const auto& h : town.colliders) {
        Collider* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Rigidbody* body = c->attachedRigidbody();
        if (body && !body->simulated) continue;
        Live l{c, body, body ? body->bodyType : BodyType::Static, {}};
        c->computeWorldShape(l.shape);
        live.push_back(std::move(l));
    }
    std::size_t contacts = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Live& p = live[i];
            const Live& q = live[j];
            if (p.body && p.body == q.body) continue;
            const bool trigger = p.collider->isTrigger || q.collider->isTrigger;
            const bool reports = trigger
                                     ? p.type != BodyType::Static || q.type != BodyType::Static
                                     : p.type == BodyType::Dynamic || q.type == BodyType::Dynamic;
            if (reports && overlaps(p.shape, q.shape)) ++contacts;
        }
    }
    return contacts;
}

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Spread {
    double p10, median, p90;
};

Spread spreadOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    return {at(0.10), at(0.50), at(0.90)};
}

struct Samples {
    std::vector<double> step, brute;  // microseconds per step
    std::size_t contacts = 0;
    bool agree = true;
};

void measureRound(Town& town, Samples& s) {
    Clock::duration stepTime{};
    for (int i = 0; i < kStepsPerRound; ++i) {
        drive(town);
        const auto start = Clock::now();
        town.world->step();
        stepTime += Clock::now() - start;
    }
    s.step.push_back(microseconds(stepTime) / kStepsPerRound);
    s.contacts = town.world->contactCount();
    const auto start = Clock::now();
    const std::size_t contacts = bruteForceContacts(town);
    s.brute.push_back(microseconds(Clock::now() - start));
    s.agree = s.agree && contacts == town.world->contactCount();
}

// Ratio of a row's median to the first row's, per unit of `size`, with p10-p90.
std::string perUnitRatio(const Spread& row, double size, double firstMedianPerUnit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", row.median / size / firstMedianPerUnit,
                  row.p10 / size / firstMedianPerUnit, row.p90 / size / firstMedianPerUnit);
    return text;
}

void printSeries(const char* title, const std::vector<std::unique_ptr<Town>>& towns,
                 const std::vector<Samples>& samples) {
    std::printf("\n%s\n", title);
    std::printf("%10s %9s %9s  %-22s %-19s %-19s %-22s\n", "colliders", "map", "contacts",
                "step us (p10-p90)", "per collider", "per coll.+contact", "step / brute force");
    const auto work = [&](std::size_t i) {
        return static_cast<double>(towns[i]->count + samples[i].contacts);
    };
    const double firstPerCollider = spreadOf(samples[0].step).median / towns[0]->count;
    const double firstPerWork = spreadOf(samples[0].step).median / work(0);
    for (std::size_t i = 0; i < towns.size(); ++i) {
        const Spread st = spreadOf(samples[i].step);
        std::vector<double> ratios;
        for (std::size_t r = 0; r < samples[i].brute.size(); ++r) {
            ratios.push_back(samples[i].step[r] / samples[i].brute[r]);
        }
        const Spread br = spreadOf(ratios);
        char stepText[64], bruteText[64];
        std::snprintf(stepText, sizeof stepText, "%.0f (%.0f-%.0f)", st.median, st.p10, st.p90);
        std::snprintf(bruteText, sizeof bruteText, "%.3f (%.3f-%.3f)%s", br.median, br.p10, br.p90,
                      samples[i].agree ? "" : " DISAGREE");
        std::printf("%10d %4.0fx%-4.0f %9zu  %-22s %-19s %-19s %-22s\n", towns[i]->count,
                    towns[i]->side, towns[i]->side, samples[i].contacts, stepText,
                    perUnitRatio(st, towns[i]->count, firstPerCollider).c_str(),
                    perUnitRatio(st, work(i), firstPerWork).c_str(), bruteText);
    }
}

}  // namespace

int main() {
    const int counts[] = {200, 1000, 4000};
    std::vector<std::unique_ptr<Town>> crowded, spread;
    for (int n : counts) crowded.push_back(buildTown(n, kMapCells));
    for (int n : counts) spread.push_back(buildTown(n, kMapCells * std::sqrt(n / 200.0f)));
    std::vector<Samples> crowdedSamples(crowded.size()), spreadSamples(spread.size());
    for (auto* series : {&crowded, &spread}) {
        for (auto& town : *series) town->world->step();  // first contacts, warm caches
    }
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < crowded.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % crowded.size();
            measureRound(*crowded[i], crowdedSamples[i]);
            measureRound(*spread[i], spreadSamples[i]);
        }
    }
    std::printf("bench_physics: one physics step, %d rounds of %d steps, layouts interleaved\n",
                kRounds, kStepsPerRound);
    printSeries("Map of 18 x 18 cells, more crowded with more colliders", crowded, crowdedSamples);
    printSeries("Map grown with the count (the crowding of 200 on 18 x 18)", spread, spreadSamples);
    std::printf(
        "\nper collider, per coll.+contact: step time per collider (per collider plus contact)\n"
        "  against the first row; 1.00 is linear.\n"
        "step / brute force: the step against checking every pair, same round (below 1: "
        "faster).\n");
    // Newest context first, so that each one hands "current" back to the one before it.
    while (!spread.empty()) spread.pop_back();
    while (!crowded.empty()) crowded.pop_back();
    return 0;
}
