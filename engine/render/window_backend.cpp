#include "engine/render/window_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

namespace {

bool supportsFormat(const SDL_RendererInfo& info, std::uint32_t format) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == format) return true;
    }
    return false;
}

// Pictures are uploaded in the format the renderer blends from fastest: its
// own RGBA where it has one, else ARGB (the layout of X11 window surfaces).
std::uint32_t textureFormatFor(const SDL_RendererInfo& info) {
    if (!(info.flags & SDL_RENDERER_SOFTWARE) && supportsFormat(info, SDL_PIXELFORMAT_RGBA32))
        return SDL_PIXELFORMAT_RGBA32;
    return SDL_PIXELFORMAT_ARGB8888;
}

// Whether the renderer is OpenGL rasterised on the CPU (Mesa's llvmpipe,
// as under Xvfb or without a GPU driver): slower than SDL's own software
// renderer and it keeps many cores busy.
bool isSoftwareOpenGl(const SDL_RendererInfo& info) {
    if (!info.name || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string_view renderer(reinterpret_cast<const char*>(name));
    for (std::string_view rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (renderer.find(rasteriser) != std::string_view::npos) return true;
    }
    return false;
}

// Whether some display shows the middle of the window placed there.
bool onSomeDisplay(int x, int y, int width, int height) {
    const SDL_Point middle{x + width / 2, y + height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
    }
    return false;
}

// Whether this machine has a graphics device a GPU driver could use (a DRM
// node, or NVIDIA's own). Without one, OpenGL can only be rasterised on the
// CPU, so the renderer probe that would load and start it is skipped (it
// costs a noticeable part of start-up and tens of MB of memory).
bool mayHaveGpu() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced == '1')
        return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/dri", error)) return true;
    return std::filesystem::exists("/dev/nvidia0", error) ||
           std::filesystem::exists("/dev/nvidiactl", error);
}

// libX11 parses its table of compose sequences (half a megabyte of text for
// UTF-8 locales, read a character at a time) when SDL opens the X input
// method at video start: about 13 ms of every start. The game reads keys,
// never typed text, so it starts video without the table: XCOMPOSEFILE names
// an empty one for that moment, unless the player has set it. It is unset
// again at once, so that programs started later (xdg-open) get the player's
// own. setenv is not safe while other threads read the environment: the
// window is opened before the game starts any thread.
class WithoutComposeTable {
  public:
    WithoutComposeTable() : set_(std::getenv("XCOMPOSEFILE") == nullptr) {
        if (set_) setenv("XCOMPOSEFILE", "/dev/null", 0);
    }
    ~WithoutComposeTable() {
        if (set_) unsetenv("XCOMPOSEFILE");
    }
    WithoutComposeTable(const WithoutComposeTable&) = delete;
    WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

  private:
    bool set_;
};

bool startVideo() {
    const WithoutComposeTable noComposeTable;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

WindowBackend::WindowBackend(SDL_Window* window, Log& log)
    : SdlRenderBackend(log), window_(window) {}

WindowBackend::~WindowBackend() {
    if (watching_) SDL_DelEventWatch(&WindowBackend::watchEvents, this);
    releaseRenderer();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WindowBackend> WindowBackend::open(const WindowOptions& options, Log& log) {
    if (!startVideo()) {
        log.error(std::string("Render: no video (") + SDL_GetError() + "); no window opened");
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.position &&
        onSomeDisplay(options.position->first, options.position->second, options.width,
                      options.height)) {
        x = options.position->first;
        y = options.position->second;
    }
    // Opened windowed first, so the windowed place and size are known, then
    // switched to fullscreen when asked.
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!window) {
        log.error(std::string("Render: the window did not open (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (options.minimumWidth > 0 && options.minimumHeight > 0)
        SDL_SetWindowMinimumSize(window, options.minimumWidth, options.minimumHeight);
    std::unique_ptr<WindowBackend> backend(new WindowBackend(window, log));
    backend->reuseFrames_ = options.reuseFrames;
    backend->noteWindowedPlacement();
    if (!backend->createRenderer(options)) return nullptr;
    if (options.fullscreen) backend->toggleFullscreen();
    return backend;
}

bool WindowBackend::createRenderer(const WindowOptions& options) {
    SDL_Renderer* renderer = nullptr;
    if (!options.preferSoftware && !mayHaveGpu()) {
        log().info("Render: no graphics device here; drawing with SDL's software renderer");
    } else if (!options.preferSoftware) {
        const Uint32 flags =
            SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window_, -1, flags);
        SDL_RendererInfo info{};
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && isSoftwareOpenGl(info)) {
            log().info(
                "Render: OpenGL is rasterised on the CPU here; drawing with SDL's "
                "software renderer instead");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // Without this SDL would present software frames through an OpenGL
        // texture, which is slower than writing the window surface directly.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log().error(std::string("Render: no renderer for the window (") + SDL_GetError() + ")");
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    attachRenderer(renderer, textureFormatFor(info), software);
    if (software) {
        // Added after the renderer's own watch, so it runs after the
        // renderer has let go of the surface too.
        SDL_AddEventWatch(&WindowBackend::watchEvents, this);
        watching_ = true;
    }
    log().info(std::string("Render: window renderer ") + (info.name ? info.name : "unknown") +
               (software ? " (software)" : " (accelerated)"));
    return true;
}

// Runs inside SDL as each event is queued: for a window's new size that is
// the moment SDL has marked the old surface for replacement, before anything
// else can draw.
int WindowBackend::watchEvents(void* self, SDL_Event* event) {
    auto& backend = *static_cast<WindowBackend*>(self);
    const bool resized = event->type == SDL_WINDOWEVENT &&
                         event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                         event->window.windowID == backend.windowId();
    const bool reset =
        event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET;
    if ((resized || reset) && backend.screen_) {
        backend.screen_ = nullptr;
        backend.screenLost();
    }
    return 0;
}

void WindowBackend::takeScreen() {
    if (!prescales() || screen_ || !renderer()) return;
    screen_ = SDL_GetWindowSurface(window_);
    setScreen(screen_, reuseFrames_);
}

void WindowBackend::setReuseFrames(bool reuse) {
    reuseFrames_ = reuse;
    if (screen_) setScreen(screen_, reuse);
}

void WindowBackend::beginFrame() {
    takeScreen();
    SdlRenderBackend::beginFrame();
}


std::optional<Bitmap> WindowBackend::presentedFrame() {
    if (!screen_ || !renderer()) return std::nullopt;
    SDL_RenderFlush(renderer());
    Bitmap frame;
    frame.width = screen_->w;
    frame.height = screen_->h;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    if (SDL_ConvertPixels(frame.width, frame.height, screen_->format->format, screen_->pixels,
                          screen_->pitch, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(),
                          frame.width * 4) != 0) {
        return std::nullopt;
    }
    return frame;
}

WindowEvent WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowEvent::CloseRequested;
        case SDL_KEYDOWN:
            if (!isFullscreenKey(event) || event.key.repeat) return WindowEvent::None;
            toggleFullscreen();
            return WindowEvent::FullscreenToggled;
        case SDL_WINDOWEVENT:
            break;
        default:
            return WindowEvent::None;
    }
    if (event.window.windowID != windowId()) return WindowEvent::None;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            noteWindowedPlacement();
            return WindowEvent::None;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            noteWindowedPlacement();
            return WindowEvent::Resized;
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowEvent::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
            return WindowEvent::Restored;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowEvent::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowEvent::FocusGained;
        case SDL_WINDOWEVENT_CLOSE:
            return WindowEvent::CloseRequested;
        default:
            return WindowEvent::None;
    }
}

bool WindowBackend::isFullscreenKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

void WindowBackend::noteWindowedPlacement() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (fullscreen_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))) return;
    // The place is the frame's outer corner, which is what a window manager
    // places a new window by: SDL reports the inside's, a title bar lower.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.x -= left;
    windowed_.y -= top;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void WindowBackend::toggleFullscreen() {
    const bool wanted = !fullscreen_;
    if (wanted) noteWindowedPlacement();
    if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log().warning(std::string("Render: fullscreen switch failed (") + SDL_GetError() + ")");
        return;
    }
    fullscreen_ = wanted;
}

void WindowBackend::setWindowSize(int width, int height) {
    if (fullscreen_) toggleFullscreen();
    SDL_SetWindowSize(window_, width, height);
}

void WindowBackend::raise() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

std::uint32_t WindowBackend::windowId() const { return SDL_GetWindowID(window_); }

Vec2 WindowBackend::screenSize() const {
    int width = 0, height = 0;
    if (renderer()) SDL_GetRendererOutputSize(renderer(), &width, &height);
    return {float(width), float(height)};
}

}  // namespace engine
