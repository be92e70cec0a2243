// The setup file the window works on: opened from a dialog, by a file dropped on the window or from
// the command line, saved to the file last opened or saved; the caption names it while idle.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "setup/setup.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"
#include "window/setup_open.h"
#include "window/toolkit/message_box.h"
#include "window/toolkit/qt_text.h"

namespace {

const QString kSetupSuffix = QStringLiteral("zephyl");
const QString kSetupFilter = QStringLiteral("Zephyl setups (*.zephyl);;All files (*)");
// The plots and figures the program writes carry their setup, so they open too.
const QString kOpenSetupFilter =
    QStringLiteral("Zephyl setups, plots and figures (*.zephyl *.png *.svg *.pdf);;All files (*)");

// The file the user chooses in a dialog opened in `folder`; empty when cancelled.
QString ChooseSetupFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& folder,
                        const QString& suggestedName = {}) {
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(owner,
                       saving ? QStringLiteral("Save Setup As") : QStringLiteral("Open Setup"),
                       folder, saving ? kSetupFilter : kOpenSetupFilter);
    dialog.setAcceptMode(mode);
    if (saving) {
        dialog.setDefaultSuffix(kSetupSuffix);  // for a name typed without an extension
        dialog.selectFile(suggestedName);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The one local file a drag carries; nullopt for several, none or a remote one.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl& url = data->urls().constFirst();
    if (!url.isLocalFile()) return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

bool FrmZephyl::OpenSetupFile(const QString& path) {
    if (activeRun_ != nullptr) return false;
    const SetupReading reading = OpenSetup(QFile::encodeName(path).toStdString());
    if (!reading.setup) {
        ShowMessage(
            this,
            ToStdString(
                QStringLiteral("Could not open \"%1\": %2").arg(path, ToQString(reading.problem))));
        return false;
    }
    ApplySetup(*reading.setup);
    SetSetupFile(path);
    if (!reading.notes.empty()) {
        std::string notes;
        for (const std::string& note : reading.notes) notes += (notes.empty() ? "" : "\n") + note;
        ShowMessage(this, ToStdString(QStringLiteral("Opened \"%1\", leaving out:").arg(path)),
                    notes);
    }
    return true;
}

void FrmZephyl::SetSetupFile(const QString& path) {
    setupFile_ = path;
    ShowIdleCaption(idleCaption_);
}

void FrmZephyl::ShowIdleCaption(const QString& caption) {
    idleCaption_ = caption;
    if (setupFile_.isEmpty()) return setWindowTitle(caption);
    setWindowTitle(QFileInfo(setupFile_).fileName() + QStringLiteral(" - ") + caption);
}

void FrmZephyl::MnuOpenSetup_Click() {
    if (activeRun_ != nullptr) return;
    const QString folder = setupFile_.isEmpty() ? QString() : QFileInfo(setupFile_).absolutePath();
    const QString path = ChooseSetupFile(this, QFileDialog::AcceptOpen, folder);
    if (!path.isEmpty()) OpenSetupFile(path);
}

void FrmZephyl::MnuSaveSetup_Click() {
    if (setupFile_.isEmpty()) return MnuSaveSetupAs_Click();
    SaveSetupTo(setupFile_);
}

void FrmZephyl::MnuSaveSetupAs_Click() {
    const QFileInfo current(setupFile_);
    const QString path = ChooseSetupFile(
        this, QFileDialog::AcceptSave, setupFile_.isEmpty() ? QString() : current.absolutePath(),
        setupFile_.isEmpty() ? QStringLiteral("setup.zephyl") : current.fileName());
    if (!path.isEmpty()) SaveSetupTo(path);
}

bool FrmZephyl::SaveSetupTo(const QString& path) {
    if (const auto failure = SaveSetupFile(CurrentSetup(), OutputFile::Named(path))) {
        ShowMessage(this, ToStdString(WriteFailureText(path, *failure)));
        return false;
    }
    SetSetupFile(path);
    return true;
}

void FrmZephyl::dragEnterEvent(QDragEnterEvent* event) {
    if (activeRun_ == nullptr && DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void FrmZephyl::dropEvent(QDropEvent* event) {
    const auto path = DroppedFile(event->mimeData());
    if (activeRun_ != nullptr || !path) return;
    event->acceptProposedAction();
    OpenSetupFile(*path);
}
