/*
 * Polls the game's savers and keeps a badge on screen for as long as one reports trouble. On each
 * update() the present trouble from currentSaveTrouble() is compared with the one on show, and
 * only a difference destroys the old badge and has show() build another. Error numbers become a
 * SaveFault in saveFaultOf(), which noticeLines() turns into words. addSaveNotice() makes the
 * canvas that carries the component, and the badge is laid out as a child of that object.
 */
#include "game/core/save_notice.h"

#include <cerrno>

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/texture_manager.h"

namespace town {

namespace {

constexpr engine::Color kBadgeColour{0.216f, 0.278f, 0.31f, 0.92f};  // #37474F
constexpr engine::Color kIconColour{1.0f, 0.718f, 0.302f, 1};       // #FFB74D, without a picture
constexpr engine::Color kInk{1, 1, 1, 1};
constexpr engine::Color kQuietInk{0.81f, 0.85f, 0.87f, 1};
// On the 1920 x 1080 reference screen: a thin strip at the top centre,
// between the corner buttons of every screen.
constexpr engine::Vec2 kBadgeSize{900, 112};
constexpr float kBadgeTop = 6;
constexpr float kIconSide = 80;
constexpr float kPadding = 14;

bool isChinese(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::Chinese ||
           language == engine::SystemLanguage::ChineseSimplified ||
           language == engine::SystemLanguage::ChineseTraditional;
}

engine::Object& rectChild(engine::Object& parent, std::string name, engine::Vec2 anchorMin,
                          engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                          engine::Vec2 size) {
    engine::Object& child = parent.createChild(std::move(name));
    child.transform().makeRect();
    engine::RectLayout layout;
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    child.transform().setLayout(layout);
    return child;
}

// Anchored to the badge's full width, so the size's x is what is taken off it: left is 14 + 80 +
// 14 = 108, and 900 - (108 + 14) leaves 778 units for the text. The height follows the font: size
// 30 gives a box of 42.
engine::Text& line(engine::Object& badge, std::string name, std::string text, int fontSize,
                   float top, engine::Color colour, engine::FontStyle style) {
    const float left = kPadding + kIconSide + kPadding;
    engine::Object& object =
        rectChild(badge, std::move(name), {0, 1}, {1, 1}, {0, 1}, {left, -top},
                  {-(left + kPadding), static_cast<float>(fontSize) * 1.4f});
    auto& label = object.addComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.fontStyle = style;
    label.alignment = engine::TextAnchor::UpperLeft;
    label.color = colour;
    label.raycastTarget = false;
    return label;
}

const char* reasonText(SaveFault fault, bool chinese) {
    switch (fault) {
        case SaveFault::DiskFull:
            return chinese ? "磁盘已满" : "the disk is full";
        case SaveFault::ReadOnly:
            return chinese ? "游戏文件夹是只读的" : "its folder is read-only";
        case SaveFault::NoAccess:
            return chinese ? "没有写入游戏文件夹的权限" : "it may not write to its folder";
        case SaveFault::NoFolder:
            return chinese ? "找不到游戏文件夹" : "its folder is missing or is a file";
        case SaveFault::Other:
            return chinese ? "文件写入失败" : "a file could not be written";
    }
    // Reached only with a value outside the enum. As the switch has no default, a compiler can
    // warn when a new SaveFault has no text.
    return "";
}

const char* adviceText(SaveFault fault, bool chinese) {
    switch (fault) {
        case SaveFault::DiskFull:
            return chinese ? "请腾出一些空间，之后会自动保存。"
                           : "Free some space and saving starts again by itself.";
        case SaveFault::ReadOnly:
        case SaveFault::NoAccess:
            return chinese ? "请让这个文件夹可以写入，之后会自动保存。"
                           : "Make this folder writable and saving starts again by itself.";
        case SaveFault::NoFolder:
            return chinese ? "这个文件夹恢复后会自动保存。"
                           : "Saving starts again by itself once this folder is there.";
        case SaveFault::Other:
            return chinese ? "问题解决后会自动保存。"
                           : "Saving starts again by itself once the problem is gone.";
    }
    return "";
}

}  // namespace

// Numbers not listed become Other. That includes 0, which the thumbnail writer gives for a picture
// that could not be encoded.
SaveFault saveFaultOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // over a size limit: for the player the same as a full disk
            return SaveFault::DiskFull;
        case EROFS:
            return SaveFault::ReadOnly;
        case EACCES:
        case EPERM:
            return SaveFault::NoAccess;
        case ENOENT:
        // ENOTDIR means that some part of the path is a file, which is why the text for NoFolder
        // names both cases.
        case ENOTDIR:
            return SaveFault::NoFolder;
        default:
            return SaveFault::Other;
    }
}

// The first problem found wins, so failing pictures stay hidden behind failing towns and show up
// once the towns are saved. findSingle() only looks, so asking each frame does not create a
// TextureManager as TextureManager::Main() would.
std::optional<SaveTrouble> currentSaveTrouble(engine::Context& context) {
    if (auto* store = context.findSingle<engine::PreferenceStore>()) {
        if (auto problem = store->saveProblem())
            return SaveTrouble{SaveTrouble::What::Towns, saveFaultOf(problem->error)};
    }
    if (auto* thumbnails = context.findSingle<TextureManager>()) {
        if (auto problem = thumbnails->saveProblem())
            return SaveTrouble{SaveTrouble::What::Pictures, saveFaultOf(problem->error)};
    }
    return std::nullopt;
}

NoticeLines noticeLines(const SaveTrouble& trouble, bool chinese) {
    const bool towns = trouble.what == SaveTrouble::What::Towns;
    std::string headline = chinese ? (towns ? "小镇无法保存：" : "小镇图片无法保存：")
                                   : (towns ? "Tiny Town can't save: " : "Tiny Town can't save a town's picture: ");
    headline += reasonText(trouble.fault, chinese);
    return NoticeLines{std::move(headline), adviceText(trouble.fault, chinese)};
}

void SaveNotice::update() {
    const std::optional<SaveTrouble> now = currentSaveTrouble(context());
    // Equal means both empty, or the same What and the same fault. A change from ENOSPC to EDQUOT
    // stays DiskFull and leaves the badge alone.
    if (now == shown_) return;
    if (engine::Object* old = badge_.get()) old->destroy();
    badge_ = nullptr;
    shown_ = now;
    if (now) show(*now);
}

engine::Object* SaveNotice::badge() const { return badge_.get(); }

// Expects the old badge to be gone, as update() sees to. Language and path are read once here, so
// a later change of either shows only with the next badge. Without an AppInfo the text is English
// and the folder line empty.
void SaveNotice::show(const SaveTrouble& trouble) {
    const auto* info = context().findSingle<engine::AppInfo>();
    const bool chinese = info && isChinese(info->systemLanguage());
    const NoticeLines lines = noticeLines(trouble, chinese);

    engine::Object& badge = rectChild(object(), kBadgeName, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                      {0, -kBadgeTop}, kBadgeSize);
    badge_ = badge.handle();
    auto& panel = badge.addComponent<engine::Image>();
    panel.color = kBadgeColour;
    // Panel, icon and texts each have to switch this off; a single one left on could catch taps
    // meant for the scene.
    panel.raycastTarget = false;

    engine::Object& iconObject = rectChild(badge, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                           {kPadding, 0}, {kIconSide, kIconSide});
    auto& icon = iconObject.addComponent<engine::Image>();
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    auto* resources = context().findSingle<engine::Resources>();
    if (resources && resources->hasSprite(kIconPicture)) {
        icon.sprite = resources->sprite(kIconPicture);
    } else {
        icon.color = kIconColour;
    }

    // With heights of 1.4 times the font size the boxes run from 8 to 50, 48 to 80.2 and 80 to
    // 106.6, all inside the badge's 112.
    line(badge, "Headline", lines.headline, 30, 8, kInk, engine::FontStyle::Bold);
    line(badge, "Advice", lines.advice, 23, 48, kInk, engine::FontStyle::Normal);
    const std::string folder = info ? info->persistentDataPath().string() : std::string();
    line(badge, "Folder", folder, 19, 80, kQuietInk, engine::FontStyle::Normal);
}

engine::Object& addSaveNotice(engine::Context& context) {
    for (engine::Object* root : context.scenes().roots()) {
        // Both name and component must match, so another root that merely shares the name is not
        // taken for the notice.
        if (root->name() == SaveNotice::kCanvasName && root->getComponent<SaveNotice>())
            return *root;
    }
    engine::Object& root = engine::Object::createRoot(context, SaveNotice::kCanvasName);
    root.transform().makeRect();
    root.keepAcrossSceneLoads();
    auto& scaler = root.addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = 0.5f;
    root.addComponent<engine::Canvas>().sortingOrder = SaveNotice::kSortingOrder;
    root.addComponent<SaveNotice>();
    return root;
}

}  // namespace town
