/*
 * Registers a factory with Qt's accessibility framework that gives labels and pictures their own
 * interfaces, and fills in names for controls that have none. A label works out its name, role and
 * action at each query, so it follows later changes. A picture relies on the accessible name set
 * on the widget, which nameControlsForScreenReaders copies from a control at the same position;
 * that call therefore has to come after the controls are placed and have their tooltips and
 * captions.
 */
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

class WindowPictureAccessible : public QAccessibleWidget {
public:
    explicit WindowPictureAccessible(WindowPicture* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}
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
        if (!control->accessibleName().isEmpty() || !ownName(*control).isEmpty())
            continue;
        // The picture of a button lies at its hot spot's place.
        for (const QWidget* other : controls) {
            // Only the top left corner has to match, to the pixel; sizes may differ. A picture
            // without a tooltip at (120, 40) takes "Play" from a hot spot at (120, 40) with that
            // tooltip, and the first match wins.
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
