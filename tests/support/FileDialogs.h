#pragma once

#include "ModalDriver.h"
#include "TestEnvironment.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kis::test {

// A user's choice of a file in Qt's own file dialog: the file chosen, and the dialog's button
// clicked once the dialog takes it (the button is enabled only after the dialog has read the
// folder, which takes a while on a loaded machine).
inline void ChooseFile(QWidget* dialog, const QString& path)
{
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    ++pendingModalSteps;
    const auto waited = qScopeGuard([] { --pendingModalSteps; });
    QPushButton* accept = buttons->button(
        files->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    // The dialog reading a folder may still put its own choice over the path: it is chosen again
    // until the dialog keeps it.
    EXPECT_TRUE(WaitFor([&] {
        if (files->selectedFiles() != QStringList{path})
            files->selectFile(path);
        return files->selectedFiles() == QStringList{path} && accept->isEnabled();
    })) << files->selectedFiles().join(u',').toStdString();
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !files->isVisible(); })) << path.toStdString();
}

} // namespace kis::test
