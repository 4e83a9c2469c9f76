#include "intake/video_inspection.h"

namespace kelvo {

VideoInspection inspectLessonVideo(const QString&) { return {"Looking at videos is not built yet", 0, {}}; }

PictureRead readLessonPicture(const QString&) { return {"Reading pictures is not built yet", {}}; }

QImage fitLessonPicture(const QImage&) { return {}; }

}  // namespace kelvo
