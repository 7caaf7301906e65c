/*
 * Creates the example editor by its class name and checks what its layout sets up: the tab order
 * of the data controls, the field named by each, the calendar edit for the date and the label tied
 * to its edit. It ends by showing the form and saving a picture of it.
 */
#include "../appframe/FakeCentre.h"
#include "RepositoryTestSupport.h"
#include "example/exm_edit_Osoba.h"

#include "repository/forms/rps_ClassCreator.h"

#include "ui/DateEdit.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(ExampleWindow, LayoutIsFormDataAndDataControlsNameTheirFields)
{
    kis::test::FakeCentre centre;
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TExmEditOsoba"), false));
    auto* form = qobject_cast<TExmEditOsoba*>(creator.CreateClass());
    ASSERT_NE(form, nullptr);

    // The data controls in tab order, each with its field.
    QStringList fields;
    QWidget* control = form->findChild<QWidget*>(QStringLiteral("edTitul"));
    ASSERT_NE(control, nullptr);
    // The focus chain is a ring without an end, so the walk stops after six fields.
    for (; fields.size() < 6; control = control->nextInFocusChain()) {
        // The chain also holds widgets that Tab skips and inner ones that pass their focus on;
        // both are left out.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            fields << control->objectName() + u'=' + control->property("dataField").toString();
    }
    EXPECT_EQ(fields,
              (QStringList{"edTitul=TITUL", "edJmeno=JMENO", "edPrijmeni=PRIJMENI",
                           "deDatumNarozeni=DATUM_NAROZENI", "mmPoznamka=POZNAMKA", "chAktivni=AKTIVNI"}));
    // The base form gave the date its calendar.
    EXPECT_TRUE(form->findChild<kis::ui::DateEdit*>(QStringLiteral("deDatumNarozeni")) != nullptr);
    // The buddy link makes the label's shortcut key move the focus to this edit.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblJmeno"))->buddy(),
              form->findChild<QLineEdit*>(QStringLiteral("edJmeno")));

    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kis::test::SaveArtifact(*form, QStringLiteral("rps-example-window.png")));
    delete form;
}
