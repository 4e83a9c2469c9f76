#include "ui/screen_reader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include "ui/window_label.h"
#include "ui/window_picture.h"

namespace kelvo {

namespace {

bool answersClicks(const WindowLabel& label) { return label.answersClicks(); }

// A label of the kit: a button while a handler answers its clicks, else text.
class WindowLabelAccessible : public QAccessibleWidget {
public:
    explicit WindowLabelAccessible(WindowLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText), label_(label)
    {
    }

    QAccessible::Role role() const override
    {
        return answersClicks(*label_) ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override
    {
        // Its tooltip, else its caption as it reads now, else the name the
        // window gave it.
        if (kind == QAccessible::Name) {
            // simplified() turns line breaks and runs of blanks into single blanks, so a text of
            // blanks alone counts as empty and the next source is tried.
            if (const QString tip = label_->toolTip().simplified(); !tip.isEmpty())
                return tip;
            if (const QString caption = label_->text().simplified(); !caption.isEmpty())
                return caption;
            return label_->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return answersClicks(*label_) ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        // A press from a screen reader raises the same signal as a mouse click, and does nothing
        // on a hidden or disabled label.
        if (action == pressAction() && label_->isVisible() && label_->isEnabled())
            emit label_->clicked();
    }

private:
    WindowLabel* label_;
};

// The name a control carries of itself: its tooltip, else its caption.
QString ownName(const QWidget& control);

// The face of a button reads as the button over it that shows now: where
// one place holds the faces and hot spots of two states (repeat on, repeat
// off), the name follows the state the window shows. A face with no showing
// button over it takes its own hot spot's name ("<spot>image"), else that of
// any control at its place.
QString nameAtPlace(const QWidget& picture)
{
    const QWidget* parent = picture.parentWidget();
    if (!parent)
        return {};
    QString ownSpot;
    QString anyAtPlace;
    const QString spotName = picture.objectName().endsWith(QLatin1String("image"), Qt::CaseInsensitive)
                                 ? picture.objectName().chopped(5)
                                 : QString();
    for (const QObject* child : parent->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || other == &picture || other->pos() != picture.pos())
            continue;
        const QString name = ownName(*other);
        if (name.isEmpty())
            continue;
        if (!other->isHidden())
            return name;
        if (!spotName.isEmpty() && other->objectName().compare(spotName, Qt::CaseInsensitive) == 0)
            ownSpot = name;
        if (anyAtPlace.isEmpty())
            anyAtPlace = name;
    }
    return ownSpot.isEmpty() ? anyAtPlace : ownSpot;
}

class WindowPictureAccessible : public QAccessibleWidget {
public:
    explicit WindowPictureAccessible(WindowPicture* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text kind) const override
    {
        // A name the window gave the picture, else the button's at its place.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return nameAtPlace(*widget());
        return QAccessibleWidget::text(kind);
    }

    // A face the window keeps under another face of its place (the state it
    // does not show) is no more visible to the eye than a hidden one.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (coveredByAnotherFace(*widget()))
            state.invisible = true;
        return state;
    }

private:
    static bool coveredByAnotherFace(const QWidget& picture)
    {
        const QWidget* parent = picture.parentWidget();
        if (!parent || picture.isHidden())
            return false;
        const QObjectList& siblings = parent->children();
        // Later children lie above earlier ones.
        for (qsizetype i = siblings.indexOf(&picture) + 1; i > 0 && i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const WindowPicture*>(siblings.at(i));
            if (above && !above->isHidden() && above->geometry().contains(picture.geometry()))
                return true;
        }
        return false;
    }
};

// Qt asks with a class name and keeps the interface returned. The name is compared with the meta
// object's, which carries the namespace, and a match makes the static_cast valid. Null leaves the
// object to Qt's other factories.
QAccessibleInterface* kitAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(WindowLabel::staticMetaObject.className()))
        return new WindowLabelAccessible(static_cast<WindowLabel*>(object));
    if (className == QLatin1String(WindowPicture::staticMetaObject.className()))
        return new WindowPictureAccessible(static_cast<WindowPicture*>(object));
    return nullptr;
}

// The name a control carries of itself: its tooltip, else its caption.
QString ownName(const QWidget& control)
{
    QString name = control.toolTip().simplified();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(&control))
            name = label->text().simplified();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
            name = button->text().simplified();
    }
    return name;
}

}  // namespace

void installScreenReaderSupport()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessible);
        return true;
    }();
    (void)installed;
}

void nameControlsForScreenReaders(QWidget& window)
{
    const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        // A picture's name follows the button that shows over it (nameAtPlace).
        if (!control->accessibleName().isEmpty() || !ownName(*control).isEmpty() || qobject_cast<WindowPicture*>(control))
            continue;
        // The picture of a button lies at its hot spot's place.
        for (const QWidget* other : controls) {
            if (other != control && other->pos() == control->pos() && !ownName(*other).isEmpty()) {
                control->setAccessibleName(ownName(*other));
                break;
            }
        }
    }
}

void announceToScreenReaders(QWidget& window, const QString& text)
{
    // The description is set before the events, so a reader that asks on hearing of them gets the
    // new text.
    window.setAccessibleDescription(text);
    QAccessibleEvent changed(&window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(&window, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace kelvo
