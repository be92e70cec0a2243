/*
 * Gives Qt a factory that wraps a PictureBox in an accessible interface. Role and actions ask the
 * box at each call, so one that becomes a colour box later is reported as a button without a new
 * interface.
 */
#include "window/toolkit/accessibility_picture_box.h"

#include <QAccessibleWidget>

#include "window/toolkit/picture_box.h"

namespace {

class PictureBoxAccessible : public QAccessibleWidget {
  public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box), box_(box) {}

    QAccessible::Role role() const override {
        return box_->IsColorBox() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box_->IsColorBox()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && box_->IsColorBox()) {
            box_->Click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

  private:
    PictureBox* box_;
};

QAccessibleInterface* PictureBoxFactory(const QString& className, QObject* object) {
    // Qt also asks about other classes; null leaves those to its other factories.
    if (className != QLatin1String("PictureBox")) return nullptr;
    auto* box = qobject_cast<PictureBox*>(object);
    return box != nullptr ? new PictureBoxAccessible(box) : nullptr;
}

}  // namespace

void InstallPictureBoxAccessibility() {
    // The initialiser of a function's static runs once, so each PictureBox constructor can call
    // this without registering the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&PictureBoxFactory);
        return true;
    }();
    (void)installed;
}
