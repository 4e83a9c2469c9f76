#pragma once
// The video component's two events, raised from the event loop in the order
// they happened: a call on the component only queues them, so no handler of
// the window runs inside the call that caused it, and an end is heard before
// the state change it brings.
#include <vector>

namespace kelvo {

class VideoComponent;

class VideoEventQueue {
public:
    explicit VideoEventQueue(VideoComponent& owner) : owner_(owner) {}

    void queueEnd(int result);
    void queueStateChange(int oldState, int newState);

private:
    struct Pending {
        bool end = false;
        int first = 0, second = 0;  // the end's result, or the old and the new state
    };
    void queue(Pending pending);
    void deliver();

    VideoComponent& owner_;
    std::vector<Pending> pending_;
    bool deliveryQueued_ = false;
};

}  // namespace kelvo
