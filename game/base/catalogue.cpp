/*
 * Supplies the name tables behind toText, fromText and fromTextIgnoringCase, one table per
 * enumeration. The conversion templates cast an enumerator to its number and look that up here, or
 * look up a name and cast the number back, so each row must agree with the enum in catalogue.h.
 * Each table is a local static, built on the first call and shared by reference afterwards.
 */
#include "game/base/catalogue.h"

namespace engine {

// The 65 rows run from 0 to 64, matching kKindCount. A kind without a row would make toText give
// its digits, so number 65 would become the text "65" and UnlockKey would form "65_isUnlock".
const EnumInfo& EnumNames<town::建筑>::info() {
    static const EnumInfo names{
        {{"空地", 0},      {"水上乐园", 1},        {"住房", 2},      {"学校", 3},
         {"小马路", 4},    {"大马路", 5},          {"水", 6},        {"湖海", 7},
         {"风车", 8},      {"电话亭", 9},          {"草地", 10},     {"景观", 11},
         {"健身房", 12},   {"体育馆", 13},         {"车站", 14},     {"飞机场", 15},
         {"消防站", 16},   {"银行", 17},           {"隧道", 18},     {"喷泉", 19},
         {"餐馆", 20},     {"小桥", 21},           {"大桥", 22},     {"甜品店", 23},
         {"医院", 24},     {"加油站", 25},         {"游乐场", 26},   {"天文台", 27},
         {"钓鱼台", 28},   {"气象站", 29},         {"火车站", 30},   {"发电站", 31},
         {"实验室", 32},   {"工厂", 33},           {"游泳馆", 34},   {"花园", 35},
         {"花店", 36},     {"行道树", 37},         {"绿岛", 38},     {"水族馆", 39},
         {"邮轮", 40},     {"小摊", 41},           {"博物馆", 42},   {"长凳路灯", 43},
         {"园林景观", 44}, {"树屋", 45},           {"琴行", 46},     {"雕塑公园", 47},
         {"山地", 48},     {"高森林", 49},         {"动物园", 50},   {"高楼大厦", 51},
         {"山地森林", 52}, {"外星人研究中心", 53}, {"警察局", 54},   {"咖啡厅", 55},
         {"书店", 56},     {"影院", 57},           {"人鱼雕像", 58}, {"欧洲亭子", 59},
         {"高级餐厅", 60}, {"摩天轮", 61},         {"中国塔", 62},   {"高级大楼", 63},
         {"卫星塔", 64}}};
    return names;
}

const EnumInfo& EnumNames<town::元素>::info() {
    static const EnumInfo names{{{"未选择", 0},
                                 {"建筑元素", 1},
                                 {"道路元素", 2},
                                 {"水元素", 3},
                                 {"电元素", 4},
                                 {"植物元素", 5},
                                 {"铲子元素", 6}}};
    return names;
}

// "未选择" is 0 here and in the element table too, so the text alone does not tell which enumeration
// it came from.
const EnumInfo& EnumNames<town::动物>::info() {
    static const EnumInfo names{{{"未选择", 0},
                                 {"兔子", 1},
                                 {"猫", 2},
                                 {"蝙蝠", 3},
                                 {"大象", 4},
                                 {"羊", 5},
                                 {"狼", 6},
                                 {"鹿", 7}}};
    return names;
}

const EnumInfo& EnumNames<town::方向>::info() {
    static const EnumInfo names{{{"上", 0}, {"下", 1}, {"左", 2}, {"右", 3}}};
    return names;
}

// Latin names make letter case matter: "Rain" gives 2 through fromTextIgnoringCase and nothing
// through fromText.
const EnumInfo& EnumNames<town::Weather>::info() {
    static const EnumInfo names{{{"sun", 0}, {"nosun", 1}, {"rain", 2}, {"snow", 3}}};
    return names;
}

const EnumInfo& EnumNames<town::AudioMode>::info() {
    static const EnumInfo names{{{"now", 0}, {"always", 1}, {"loop", 2}}};
    return names;
}

}  // namespace engine
