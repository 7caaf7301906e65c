/*
 * Tests the lookup of message texts by dotted key, first on a small built-in document and then on
 * the real file beside the program. A key is followed section by section from the root; whatever
 * part cannot be resolved is logged, and the caller gets an empty text. The first group of tests
 * therefore compares both the returned text and the captured log lines, while the last one walks
 * through the list of keys that the framework uses.
 */
#include "CentreTestSupport.h"

#include "appframe/models/ac_Messages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Holds the awkward cases on purpose: two entries of the same name, a name with capitals, an empty
// entry, a second section called errors and a section nested below modules.
const char* const Fixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<messages>
  <errors>
    <cannot_open_data>Nepodařilo se otevřít data!</cannot_open_data>
    <cannot_open_data>Druhý jmenovec</cannot_open_data>
    <Record_Is_Modified>Záznam upravuje jiný uživatel.</Record_Is_Modified>
    <empty/>
  </errors>
  <errors>
    <only_in_second>Nikdy nedosažitelné</only_in_second>
  </errors>
  <modules>
    <globalni>
      <errors>
        <bad_email_format>Chybný formát e-mailu "%1"!</bad_email_format>
      </errors>
    </globalni>
  </modules>
</messages>)";

class TacMessagesTest : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test works on texts that
    // were not loaded.
    void SetUp() override { ASSERT_TRUE(messages.LoadFromData(Fixture)); }

    LoggedLines log;
    TacMessages messages;
};

TEST_F(TacMessagesTest, KeysResolveByDottedPathWithoutRegardToCase)
{
    struct Case
    {
        const char* key;
        const char* text;
        // Null expects no log line at all, while an empty string expects one line with nothing
        // between its quotes.
        const char* logged; // the unresolved part, or none
    };
    const Case cases[] = {
        {"messages.errors.cannot_open_data", "Nepodařilo se otevřít data!", nullptr},
        {"MESSAGES.Errors.CANNOT_OPEN_DATA", "Nepodařilo se otevřít data!", nullptr},
        {"messages.errors.record_is_modified", "Záznam upravuje jiný uživatel.", nullptr},
        {"messages.modules.globalni.errors.bad_email_format", "Chybný formát e-mailu \"%1\"!", nullptr},
        {"messages.errors.empty", "", nullptr},
        // The first section of a name is the only one searched.
        {"messages.errors.only_in_second", "", "only_in_second"},
        {"messages.errors.no_such_key", "", "no_such_key"},
        {"messages.nosection.cannot_open_data", "", "nosection.cannot_open_data"},
        {"cannot_open_data", "", "cannot_open_data"},
        {"messages.errors.", "", ""},
    };
    for (const Case& c : cases) {
        // The captured lines would otherwise add up from case to case.
        log.lines.clear();
        EXPECT_EQ(messages.GetMessage(QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;
        const QStringList expected = c.logged ? QStringList{QStringLiteral("Nebylo nalezeno hlášení \"%1\"!")
                                                                .arg(QString::fromUtf8(c.logged))}
                                              : QStringList{};
        EXPECT_EQ(log.lines, expected) << c.key;
    }
}

TEST_F(TacMessagesTest, ClosedTextsAreEmptyAndLoggedWithTheWholeKey)
{
    // With the texts closed not even the root can be matched, so the log names the whole key and
    // not just its tail.
    messages.Close();
    EXPECT_FALSE(messages.Active());
    EXPECT_EQ(messages.GetMessage(QStringLiteral("messages.errors.cannot_open_data")), QString());
    EXPECT_EQ(log.lines,
              QStringList{QStringLiteral("Nebylo nalezeno hlášení \"messages.errors.cannot_open_data\"!")});
}

// Every key the framework names must have a text in the file the build puts beside the program,
// and every placeholder must be one that QString::arg fills.
TEST(TacMessagesFile, HoldsEveryFrameworkKey)
{
    // Reads the file from the program's folder, so the build must have put it there before the
    // test runs.
    const QString path = QDir(kis::test::ProgramDir()).filePath(QStringLiteral("messages.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("%s")) << "a placeholder that QString::arg does not fill";
    TacMessages messages;
    ASSERT_TRUE(messages.LoadFromData(content));

    // Maps a section to its names, separated by single spaces. A literal continued on the next
    // line needs its space before the closing quote, or two names would fuse into one; a doubled
    // space would give an empty name, whose lookup fails. A new key used by the framework has to
    // be added here to be checked.
    const QMap<QString, QString> sections{
        {QStringLiteral("captions"),
         QStringLiteral(
             "Filters Templates Views all_items application_close black_and_white book change_state "
             "change_state_to color_24bit column_date column_name column_size column_time column_type "
             "configuration_to_form confirmed create_date create_time created dataset_state "
             "dataset_state_browse "
             "dataset_state_editation dataset_state_inserting deleted detail_dataset_state "
             "detail_records_informations detail_selected_count document_name documents export_to_html "
             "export_to_txt export_to_xls export_to_xml filter grayscale header height_in_pixels incsearch "
             "input_document_name inserted items landscape link_documents new_filter new_template new_view "
             "no "
             "no_selection notations own_items period portrait progress_name_loading_db "
             "progress_name_loading_file progress_name_new_database progress_name_save_db "
             "progress_text_loading_file progress_text_loading_file_done progress_text_loading_from_db "
             "progress_text_new_database progress_text_new_database_demo progress_text_save_db record "
             "record_count record_count_partial records_informations relations rotate_180 rotate_90 "
             "save_document selected_count "
             "sorting template unconfirmed updated view with_in_pixels yes")},
        {QStringLiteral("confirmations"),
         QStringLiteral("cancel_record change_record_state change_selected_records_state change_state "
                        "delete_all_documents delete_document delete_note delete_record delete_record_ex "
                        "delete_records delete_selected_record delete_selected_records "
                        "delete_selected_records234 file_exist_overwrite_existing post_duplicated_record "
                        "post_note_record post_record report_folder_delete report_folder_delete_nonempty "
                        "reset_form_settings save_picture")},
        {QStringLiteral("errors"),
         QStringLiteral(
             "ReferenceRights_Not_Assigned cannot_change_state cannot_close_data cannot_close_modal_form "
             "cannot_delete_records cannot_duplicate_record cannot_edit_1500_and_more cannot_insert_record "
             "cannot_load_form_settings cannot_load_modules cannot_load_package cannot_load_toolbars "
             "cannot_login cannot_modify_record cannot_open_data cannot_post_record cannot_refresh_data "
             "cannot_save_form_settings cannot_set_combo_to_id database_object_not_found "
             "date_from_greater_or_equal_then_date_to date_from_greater_then_date_to "
             "expected_param_not_found "
             "field_value_is_empty file_not_found filter_loading_failed interval_error invalid_book "
             "invalid_period invalid_segment network_error record_is_modified required_fields_emtpty "
             "sys_references_fk_id_osoby template_loading_failed template_saving_failed "
             "view_loading_failed")},
        {QStringLiteral("filters"), QStringLiteral("all flt html txt xls xml")},
        {QStringLiteral("informations"), QStringLiteral("delete_records_with_details_in_stateno1plus")},
        {QStringLiteral("menus.captions"), QStringLiteral("menu view toolbars help")},
        {QStringLiteral("menus.categories"), QStringLiteral("view help")},
    };
    for (auto section = sections.begin(); section != sections.end(); ++section)
        for (const QString& name : section.value().split(u' ')) {
            // A section may itself contain a dot: "menus.captions" with "view" becomes
            // "messages.menus.captions.view", one level deeper than the others.
            const QString key = QStringLiteral("messages.%1.%2").arg(section.key(), name);
            // A missing key and an entry without text both come back empty, so either of them
            // fails here under its full key.
            EXPECT_FALSE(messages.GetMessage(key).isEmpty()) << key.toStdString();
        }
}

} // namespace
