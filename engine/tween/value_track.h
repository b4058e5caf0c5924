#pragma once
// A track that moves one value (a float, a vector or a colour) from the
// value it finds at the start to a target value, through a getter and a
// setter. The change is worked out once at the start: plainly (to − from),
// or by a custom rule such as the shortest way round for angles. At full
// progress the setter receives exactly the target value.

#include <functional>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/tween_track.h"

namespace engine {

// Arithmetic on the value types a track can move.
template <class T>
struct TweenValue {
    static T add(const T& a, const T& b) { return a + b; }
    static T scale(const T& a, float s) { return a * s; }
    static T difference(const T& from, const T& to) { return to - from; }
};

template <>
struct TweenValue<Color> {
    static Color add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static Color scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static Color difference(const Color& from, const Color& to) {
        return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
    }
};

template <class T>
class ValueTrack final : public TweenTrack {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Difference = T (*)(const T& from, const T& to);

    ValueTrack(Getter get, Setter set, T to, Difference difference = &TweenValue<T>::difference)
        : get_(std::move(get)), set_(std::move(set)), to_(to), difference_(difference) {}

    void start() override {
        from_ = get_();
        change_ = difference_(from_, to_);
    }

    void apply(float eased, int wholeChanges) override {
        if (eased == 1.0f && wholeChanges == 0) {
            set_(to_);
            return;
        }
        set_(TweenValue<T>::add(from_, TweenValue<T>::scale(change_, eased + wholeChanges)));
    }

  private:
    Getter get_;
    Setter set_;
    T to_;
    T from_{};
    T change_{};
    Difference difference_;
};

// The signed turn in degrees from one angle to another the short way,
// in (−180, 180]: 350 → 10 is +20, 10 → 350 is −20, 0 → 180 is +180.
float shortestTurn(const float& from, const float& to);

}  // namespace engine
