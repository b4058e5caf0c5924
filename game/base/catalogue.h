#pragma once
// The fixed vocabulary of the game: building kinds, element tools, animals,
// directions, weathers and audio modes. Value names are Chinese words used
// verbatim as resource names and as stored text, so they are spelt exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace town {

// Building kind a map cell can hold.
enum class 建筑 : std::int32_t {
    空地 = 0,             // empty lot
    水上乐园 = 1,         // water park
    住房 = 2,             // house
    学校 = 3,             // school
    小马路 = 4,           // small road
    大马路 = 5,           // big road
    水 = 6,               // water
    湖海 = 7,             // lake
    风车 = 8,             // windmill
    电话亭 = 9,           // phone booth
    草地 = 10,            // lawn
    景观 = 11,            // scenery
    健身房 = 12,          // gym
    体育馆 = 13,          // stadium
    车站 = 14,            // bus station
    飞机场 = 15,          // airport
    消防站 = 16,          // fire station
    银行 = 17,            // bank
    隧道 = 18,            // tunnel
    喷泉 = 19,            // fountain
    餐馆 = 20,            // restaurant
    小桥 = 21,            // small bridge
    大桥 = 22,            // big bridge
    甜品店 = 23,          // dessert shop
    医院 = 24,            // hospital
    加油站 = 25,          // petrol station
    游乐场 = 26,          // amusement park
    天文台 = 27,          // observatory
    钓鱼台 = 28,          // fishing pier
    气象站 = 29,          // weather station
    火车站 = 30,          // railway station
    发电站 = 31,          // power station
    实验室 = 32,          // laboratory
    工厂 = 33,            // factory
    游泳馆 = 34,          // swimming hall
    花园 = 35,            // garden
    花店 = 36,            // flower shop
    行道树 = 37,          // tree-lined road
    绿岛 = 38,            // traffic island
    水族馆 = 39,          // aquarium
    邮轮 = 40,            // cruise ship
    小摊 = 41,            // market stall
    博物馆 = 42,          // museum
    长凳路灯 = 43,        // bench and street lamp
    园林景观 = 44,        // landscaped park
    树屋 = 45,            // tree house
    琴行 = 46,            // music shop
    雕塑公园 = 47,        // sculpture park
    山地 = 48,            // hills
    高森林 = 49,          // tall forest
    动物园 = 50,          // zoo
    高楼大厦 = 51,        // skyscraper
    山地森林 = 52,        // mountain forest
    外星人研究中心 = 53,  // alien research centre
    警察局 = 54,          // police station
    咖啡厅 = 55,          // café
    书店 = 56,            // bookshop
    影院 = 57,            // cinema
    人鱼雕像 = 58,        // mermaid statue
    欧洲亭子 = 59,        // European pavilion
    高级餐厅 = 60,        // fine restaurant
    摩天轮 = 61,          // Ferris wheel
    中国塔 = 62,          // Chinese pagoda
    高级大楼 = 63,        // luxury tower
    卫星塔 = 64,          // satellite tower
};

// Element tool applied to cells; 0 is "nothing selected", 6 the shovel.
enum class 元素 : std::int32_t {
    未选择 = 0,
    建筑元素 = 1,
    道路元素 = 2,
    水元素 = 3,
    电元素 = 4,
    植物元素 = 5,
    铲子元素 = 6,
};

enum class 动物 : std::int32_t {
    未选择 = 0,
    兔子 = 1,
    猫 = 2,
    蝙蝠 = 3,
    大象 = 4,
    羊 = 5,
    狼 = 6,
    鹿 = 7
};

enum class 方向 : std::int32_t { 上 = 0, 下 = 1, 左 = 2, 右 = 3 };

enum class Weather : std::int32_t { sun = 0, nosun = 1, rain = 2, snow = 3 };

enum class AudioMode : std::int32_t { now = 0, always = 1, loop = 2 };

// Name <-> value conversion of every enumeration. Names are exact; the
// ignoring-case form exists for stored text that may differ in letter case.
template <class E>
std::string toText(E value) {
    const std::string* name = engine::EnumNames<E>::info().nameOf(static_cast<int>(value));
    return name ? *name : std::to_string(static_cast<int>(value));
}

template <class E>
std::optional<E> fromText(std::string_view name) {
    int value = 0;
    if (!engine::EnumNames<E>::info().valueOf(name, value)) return std::nullopt;
    return static_cast<E>(value);
}

template <class E>
std::optional<E> fromTextIgnoringCase(std::string_view name) {
    int value = 0;
    if (!engine::EnumNames<E>::info().valueOf(name, value, true)) return std::nullopt;
    return static_cast<E>(value);
}

constexpr int kKindCount = 65;

}  // namespace town

namespace engine {
template <>
struct EnumNames<town::建筑> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<town::元素> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<town::动物> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<town::方向> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<town::Weather> {
    static const EnumInfo& info();
};
template <>
struct EnumNames<town::AudioMode> {
    static const EnumInfo& info();
};
}  // namespace engine
