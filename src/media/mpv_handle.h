#pragma once
// The one owner of a libmpv engine; the video and the error sound each run on
// one. It sets the number format libmpv needs, creates and starts the engine
// with the options it is given, turns the engine's wake-ups into one queued
// call on this object's thread, where every waiting event is read and handed
// to the owner, and takes the engine down in the order libmpv asks for. The
// engine's callbacks only queue calls: no libmpv call runs inside one.
#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace kelvo {

class MpvHandle final : public QObject {
    Q_OBJECT

public:
    struct Option {
        const char* name;
        const char* value;
    };
    struct Handlers {
        std::function<void(const mpv_event&)> event;  // each event, in the engine's order
        std::function<void()> drained;                 // a queued read has emptied the queue
    };

    // options: the owner's own, set after those every engine here gets.
    // audioOutput: the engine's audio output; empty: the environment variable
    // KELVO_AUDIO_OUTPUT, else the engine's own choice.
    MpvHandle(const std::vector<Option>& options, const QString& audioOutput, Handlers handlers);
    ~MpvHandle() override;
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    // False when the engine could not be created or started: then every
    // command fails and every read finds nothing.
    bool started() const { return mpv_ != nullptr; }

    // Software rendering into memory. Each time the engine has a frame to
    // offer, onFrame runs once as a queued call on this object's thread.
    bool startSoftwareRendering(std::function<void()> onFrame);
    bool canRender() const { return render_ != nullptr; }
    // True when the engine has a new frame to draw since the last render.
    bool newFrameOffered();
    // Draws the current frame into memory laid out as the engine's "bgr0".
    bool render(void* pixels, std::size_t stride, int width, int height);

    // Waits up to `seconds` for one event and hands it over; a frame offered
    // meanwhile is drawn at once, since the engine holds a load back until its
    // first frame is drawn. For the one step that waits on the engine: a load.
    void waitForEvent(double seconds);

    bool command(std::initializer_list<const char*> words);
    void observeFlag(const char* name);
    void observeNumber(const char* name);
    void setFlag(const char* name, bool on);
    bool setNumber(const char* name, double value);
    bool setText(const char* name, const char* value);
    bool flag(const char* name) const;
    std::optional<double> number(const char* name) const;
    QByteArray text(const char* name) const;  // empty when the property has no value

private:
    // The engine's callbacks, called on its own threads: each only queues
    // `call` on this object's thread, once however often the engine calls
    // before it runs.
    template <std::atomic<bool> MpvHandle::*queued, void (MpvHandle::*call)()>
    static void queueFromEngine(void* context);
    void drainEvents();
    void deliverFrame();

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    Handlers handlers_;
    std::function<void()> onFrame_;
    std::atomic<bool> drainQueued_{false};
    std::atomic<bool> frameQueued_{false};
};

}  // namespace kelvo
