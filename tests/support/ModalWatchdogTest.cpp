/*
 * Checks that the watchdog reports an unanswered message box and closes it, which lets the
 * blocking exec() return.
 */
#include "ModalWatchdog.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

int AskUnexpectedly()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Potvrzení"), QStringLiteral("Smazat záznam?"),
                         QMessageBox::Yes | QMessageBox::No);
    return question.exec();
}

} // namespace

TEST(ModalWatchdog, AnUnansweredModalWindowFailsTheTestInsteadOfWaiting)
{
    const auto grace = kis::test::SetUnexpectedModalGrace(200ms);
    // The macro absorbs the expected failure, so this test passes only if the watchdog reported
    // one containing this text.
    EXPECT_NONFATAL_FAILURE(AskUnexpectedly(), "Unexpected modal window QMessageBox \"Potvrzení\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    kis::test::SetUnexpectedModalGrace(grace);
}
