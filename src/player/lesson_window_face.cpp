#include "player/lesson_window_face.h"

#include <QWidget>

namespace kelvo {

LessonWindowFace* LessonWindowFace::of(QWidget* window)
{
    return window ? window->findChild<LessonWindowFace*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

LessonWindowFaces& LessonWindowFaces::announcer()
{
    // Lives as long as the process: faces are announced until its end.
    static auto* const announcer = new LessonWindowFaces;
    return *announcer;
}

}  // namespace kelvo
