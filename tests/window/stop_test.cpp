// A long Calculate watched and stopped as a user does: the window keeps painting, drops what is
// clicked and typed meanwhile, and Esc or the close button stops the run.
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "calculate_fixture.h"
#include "window/plot_menu.h"

namespace {

// Every point builds a string of a megabyte: a run of many minutes unless it is stopped. The string
// depends on x, so that it is not worked out once for the whole grid.
constexpr const char* kSlowExpression = "len(space(2^20 + 0*x))";

// Keeps the window's captions, and runs an action at once when a caption first begins with the
// given text.
class CaptionWatch : public QObject {
  public:
    CaptionWatch(QWidget& window, QString prefix, std::function<void()> action)
        : window_(window), prefix_(std::move(prefix)), action_(std::move(action)) {
        window_.installEventFilter(this);
    }
    ~CaptionWatch() override { window_.removeEventFilter(this); }
    int Count(const QString& caption) const { return static_cast<int>(captions_.count(caption)); }
    bool Fired() const { return fired_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::WindowTitleChange) return false;
        captions_ << window_.windowTitle();
        if (!fired_ && window_.windowTitle().startsWith(prefix_)) {
            fired_ = true;
            action_();
        }
        return false;
    }

  private:
    QWidget& window_;
    QString prefix_;
    std::function<void()> action_;
    QStringList captions_;
    bool fired_ = false;
};

// The action runs from the event loop: while a run goes on, only if the window keeps taking events.
std::function<void()> FromEventLoop(QObject* context, std::function<void()> action) {
    return [context, action] { QTimer::singleShot(0, context, action); };
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class StopTest : public CalculateTest {
  protected:
    void SetUp() override {
        CalculateTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The way the window system brings a key: to the native window, not to a widget.
    void PressEscape() {
        escapePressed.start();
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    }
    void ClickOnWindow(QWidget* widget) {
        const QPoint at = widget->mapTo(form.get(), widget->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
    }
    // As the window system queues them, to be handled whenever events next run.
    void QueueClick(QWidget* widget) {
        const QPointF at = widget->rect().center();
        const QPointF global = widget->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(widget, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
        }
    }
    void QueueKey(QWidget* widget, Qt::Key key, const QString& text) {
        QCoreApplication::postEvent(widget,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(widget,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    int StoppedWithinMs() const { return static_cast<int>(escapePressed.elapsed()); }

    QElapsedTimer escapePressed;
};

struct Before {
    QImage plot;
    std::string zinfo;
    const GridResult* grid;
    QString caption;
};

TEST_F(StopTest, EscapeStopsTheRunAndLeavesThePreviousPlot) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x*y");
    form->setWindowTitle("before");
    const Before before{form->Picture1->Image().copy(), Zinfo(), form->LastGrid(),
                        form->windowTitle()};
    SetGrid("-5", "5", "200", "-5", "5", "200");
    CaptionWatch watch(*form, "Calculating Grid... ",
                       FromEventLoop(form.get(), [this] { PressEscape(); }));
    Calculate(kSlowExpression);
    ASSERT_TRUE(escapePressed.isValid());
    EXPECT_LT(StoppedWithinMs(), 5000);  // a few points at most; unstopped it takes minutes
    EXPECT_EQ(form->Picture1->Image(), before.plot);
    EXPECT_EQ(Zinfo(), before.zinfo);
    EXPECT_EQ(form->LastGrid(), before.grid);
    EXPECT_EQ(form->windowTitle(), before.caption);
    EXPECT_TRUE(messages.texts.empty());
    // The next run is a whole one.
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x");
    EXPECT_EQ(Zinfo(), "Z Maximum = 5.0000\r\nZ Minimum = -5.0000");
    EXPECT_EQ(form->windowTitle(), "Create Grid from Math Function");
}

TEST_F(StopTest, TheCloseButtonStopsTheRunAndThenClosesTheWindow) {
    SetGrid("-5", "5", "200", "-5", "5", "200");
    CaptionWatch watch(*form, "Calculating Grid... ", FromEventLoop(form.get(), [this] {
        escapePressed.start();
        QCloseEvent close;  // as the window system sends it for the close button
        QCoreApplication::sendEvent(form->windowHandle(), &close);
    }));
    Calculate(kSlowExpression);
    ASSERT_TRUE(escapePressed.isValid());
    EXPECT_LT(StoppedWithinMs(), 5000);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->LastGrid(), nullptr);
    EXPECT_EQ(Zinfo(), "");
    EXPECT_FALSE(form->plotMenu->MnuExportGridValues->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Plot a Mathematical Function");
}

TEST_F(StopTest, WhileSamplingTheWindowPaintsAndDropsClicksAndKeys) {
    ShowPage(0);
    SetGrid("-5", "5", "200", "-5", "5", "200");
    form->TxtExpression->setFocus();
    PaintCount zinfoPaints(*form->LblZinfo);
    int paintsBefore = -1;
    CaptionWatch watch(*form, "Calculating Grid... ", FromEventLoop(form.get(), [&] {
        ClickOnWindow(form->Command1);
        QueueClick(form->Command1);
        ClickOnWindow(form->Chklogged);
        QueueKey(form->TxtExpression, Qt::Key_Z, QStringLiteral("z"));
        QTest::keyClick(form->windowHandle(), Qt::Key_Z);
        paintsBefore = zinfoPaints.paints;
        form->LblZinfo->update();
        QTimer::singleShot(300, form.get(), [this] { PressEscape(); });
    }));
    Calculate(kSlowExpression);
    ASSERT_GE(paintsBefore, 0);
    EXPECT_GT(zinfoPaints.paints, paintsBefore);
    EXPECT_EQ(watch.Count("Calculating Grid..."), 1);
    EXPECT_EQ(form->TxtExpression->Text(), kSlowExpression);
    EXPECT_FALSE(form->Chklogged->isChecked());
    // Nothing was kept for later either.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.Count("Calculating Grid..."), 1);
    EXPECT_EQ(form->TxtExpression->Text(), kSlowExpression);
}

TEST_F(StopTest, ClicksAndKeysWhileDrawingAreDroppedAndPointerMovesRun) {
    ShowPage(0);
    SetGrid("-5", "5", "21", "-5", "5", "21");
    form->TxtExpression->setFocus();
    // Queued while the plot is drawn, so that the yield after the drawing meets them.
    CaptionWatch watch(*form, "Drawing plot... ", [this] {
        QueueClick(form->Command1);
        QueueKey(form->TxtExpression, Qt::Key_Z, QStringLiteral("z"));
        const QPointF at = form->Picture1->contentsRect().center();
        QCoreApplication::postEvent(
            form->Picture1, new QMouseEvent(QEvent::MouseMove, at, form->Picture1->mapToGlobal(at),
                                            Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    });
    Calculate("x");
    ASSERT_TRUE(watch.Fired());
    EXPECT_EQ(watch.Count("Calculating Grid..."), 1);
    EXPECT_EQ(form->TxtExpression->Text(), "x");
    EXPECT_NE(form->LblChart->Caption(), "");  // the pointer move ran at the yield
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.Count("Calculating Grid..."), 1);
    EXPECT_EQ(form->TxtExpression->Text(), "x");
}

}  // namespace
