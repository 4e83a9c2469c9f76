#include "media/mpv_handle.h"

#include <clocale>
#include <dlfcn.h>
#include <vector>

#include <QMetaObject>
#include <QRegularExpression>
#include <mpv/client.h>
#include <mpv/render.h>

#include "media/mpv_names.h"

namespace kelvo {

namespace {

// Every engine of the program runs embedded and on its own: it reads no
// configuration, scripts or key bindings of the user's, follows no
// references to other files, waits idle between files, and takes a missing
// sound device for no error.
constexpr MpvHandle::Option embedded[] = {
    {mpv::optConfig, mpv::no},
    {mpv::optIdle, mpv::yes},
    {mpv::optInputDefaultBindings, mpv::no},
    {mpv::optAudioFallbackToNull, mpv::yes},
    {mpv::optLoadScripts, mpv::no},
    {mpv::optYtdl, mpv::no},
    {mpv::optAccessReferences, mpv::no},
};

QByteArray plainAudioOutput(const QString& asked)
{
    const QString output = asked.isEmpty() ? qEnvironmentVariable("KELVO_AUDIO_OUTPUT") : asked;
    // Only a plain driver name: the option would also take driver arguments
    // (file names among them), which an environment variable must not steer.
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_]{1,32}$"));
    return plainName.match(output).hasMatch() ? output.toUtf8() : QByteArray();
}

#define KELVO_MPV_FUNCTIONS(X) X(create) X(set_option_string) X(initialize) X(terminate_destroy) X(set_wakeup_callback) X(render_context_create) X(render_context_free) X(render_context_set_update_callback) X(render_context_update) X(render_context_render) X(wait_event) X(command) X(observe_property) X(set_property) X(set_property_string) X(get_property) X(get_property_string) X(free)

// libmpv is opened on first use rather than linked, so a program that never
// plays a video (kelvo-lessons listing the lessons) starts without loading
// the engine and the two hundred libraries it brings. Every engine call goes
// through this table; a library that cannot be opened leaves every engine
// unstarted, as an engine that failed to start.
struct MpvLibrary {
#define KELVO_MPV_FUNCTION(name) decltype(&::mpv_##name) name = nullptr;
    KELVO_MPV_FUNCTIONS(KELVO_MPV_FUNCTION)
#undef KELVO_MPV_FUNCTION
    bool loaded = false;

    MpvLibrary()
    {
        void* handle = nullptr;
        for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"})
            if ((handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)))
                break;
        if (!handle)
            return;
        loaded = true;
#define KELVO_MPV_FUNCTION(name)                                                         \
    name = reinterpret_cast<decltype(name)>(::dlsym(handle, "mpv_" #name));              \
    loaded = loaded && name != nullptr;
        KELVO_MPV_FUNCTIONS(KELVO_MPV_FUNCTION)
#undef KELVO_MPV_FUNCTION
    }
};

const MpvLibrary& library()
{
    static const MpvLibrary opened;
    return opened;
}
}  // namespace

template <std::atomic<bool> MpvHandle::*queued, void (MpvHandle::*call)()>
void MpvHandle::queueFromEngine(void* context)
{
    auto* self = static_cast<MpvHandle*>(context);
    if (!(self->*queued).exchange(true))
        QMetaObject::invokeMethod(self, call, Qt::QueuedConnection);
}

MpvHandle::MpvHandle(const std::vector<Option>& options, const QString& audioOutput, Handlers handlers)
    : handlers_(std::move(handlers))
{
    // libmpv parses numbers with the C library and refuses to start under a
    // locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    if (!library().loaded)
        return;
    mpv_ = library().create();
    if (!mpv_)
        return;
    for (const Option& option : embedded)
        library().set_option_string(mpv_, option.name, option.value);
    for (const Option& option : options)
        library().set_option_string(mpv_, option.name, option.value);
    if (const QByteArray output = plainAudioOutput(audioOutput); !output.isEmpty())
        library().set_option_string(mpv_, mpv::optAudioOutput, output.constData());
    if (library().initialize(mpv_) < 0) {
        library().terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    library().set_wakeup_callback(mpv_, &queueFromEngine<&MpvHandle::drainQueued_, &MpvHandle::drainEvents>, this);
}

MpvHandle::~MpvHandle()
{
    if (render_) {
        library().render_context_set_update_callback(render_, nullptr, nullptr);
        library().render_context_free(render_);  // before the engine goes
    }
    if (mpv_) {
        library().set_wakeup_callback(mpv_, nullptr, nullptr);
        library().terminate_destroy(mpv_);
    }
}

bool MpvHandle::startSoftwareRendering(std::function<void()> onFrame)
{
    if (!mpv_ || render_)
        return false;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (library().render_context_create(&render_, mpv_, params) < 0) {
        render_ = nullptr;
        return false;
    }
    onFrame_ = std::move(onFrame);
    library().render_context_set_update_callback(
        render_, &queueFromEngine<&MpvHandle::frameQueued_, &MpvHandle::deliverFrame>, this);
    return true;
}

bool MpvHandle::newFrameOffered()
{
    return render_ && (library().render_context_update(render_) & MPV_RENDER_UPDATE_FRAME);
}

bool MpvHandle::render(void* pixels, std::size_t stride, int width, int height)
{
    if (!render_ || !pixels)
        return false;
    int size[2] = {width, height};
    int noWait = 0;  // never hold the UI thread until a frame's display time
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(mpv::memoryPixelFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return library().render_context_render(render_, params) >= 0;
}

void MpvHandle::drainEvents()
{
    drainQueued_ = false;
    while (mpv_) {
        mpv_event* event = library().wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        if (handlers_.event)
            handlers_.event(*event);
    }
    if (handlers_.drained)
        handlers_.drained();
}

void MpvHandle::waitForEvent(double seconds)
{
    if (!mpv_)
        return;
    mpv_event* event = library().wait_event(mpv_, seconds);
    if (event->event_id != MPV_EVENT_NONE && handlers_.event)
        handlers_.event(*event);
    if (frameQueued_)
        deliverFrame();
}

void MpvHandle::deliverFrame()
{
    frameQueued_ = false;
    if (onFrame_)
        onFrame_();
}

bool MpvHandle::command(std::initializer_list<const char*> words)
{
    if (!mpv_)
        return false;
    std::vector<const char*> args(words);
    args.push_back(nullptr);
    return library().command(mpv_, args.data()) >= 0;
}

void MpvHandle::observeFlag(const char* name)
{
    if (mpv_)
        library().observe_property(mpv_, 0, name, MPV_FORMAT_FLAG);
}

void MpvHandle::observeNumber(const char* name)
{
    if (mpv_)
        library().observe_property(mpv_, 0, name, MPV_FORMAT_DOUBLE);
}

bool MpvHandle::setNumber(const char* name, double value)
{
    return mpv_ && library().set_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) >= 0;
}

bool MpvHandle::setText(const char* name, const char* value)
{
    return mpv_ && library().set_property_string(mpv_, name, value) >= 0;
}

void MpvHandle::setFlag(const char* name, bool on)
{
    if (!mpv_)
        return;
    int flag = on ? 1 : 0;
    library().set_property(mpv_, name, MPV_FORMAT_FLAG, &flag);
}

bool MpvHandle::flag(const char* name) const
{
    int flag = 0;
    return mpv_ && library().get_property(mpv_, name, MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

std::optional<double> MpvHandle::number(const char* name) const
{
    double value = 0;
    if (!mpv_ || library().get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

QByteArray MpvHandle::text(const char* name) const
{
    if (!mpv_)
        return {};
    char* value = library().get_property_string(mpv_, name);
    const QByteArray copy(value);
    library().free(value);
    return copy;
}

}  // namespace kelvo
