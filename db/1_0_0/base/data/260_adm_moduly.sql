-- The module "administrace" in the resource domain "modules": the administration window, which the
-- main menu offers to administrators. The module has no menu of its own (internal); its procedures
-- check the caller themselves, so every right of the tag is granted here.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.administrace', 'MODULES.ADMINISTRACE', 1, 'Administrace', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.administrace.administrace', 'MODULES.ADMINISTRACE.ADMINISTRACE', 4, 'Administrace',
            '<module caption="Administrace" hint="Server, společnosti a jejich databáze, osoby uživatelů" internal="1" tableNamePrefix="ADM_"/>')
    MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.administrace.administrace.ADMINISTRACE', 'MODULES.ADMINISTRACE.ADMINISTRACE.ADMINISTRACE', 9,
            'Administrace programu', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.administrace.administrace.TAdmDlgAdministration',
            'MODULES.ADMINISTRACE.ADMINISTRACE.TADMDLGADMINISTRATION', 3, 'Administrace programu',
            '<form><securityTags><securitytag name="ADMINISTRACE.ADMINISTRACE"/></securityTags></form>')
    MATCHING (NAME_KEY);
COMMIT WORK;
-- The report explorer, which the main menu offers to every user: bit 0 of its tag opens it, bit 1
-- manages folders and reports (P_SYS$REPORTS_TEST_WRITE asks for it besides the folder's rights).
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.administrace.administrace.TISKOVE_SESTAVY', 'MODULES.ADMINISTRACE.ADMINISTRACE.TISKOVE_SESTAVY',
            9, 'Tiskové sestavy', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.administrace.administrace.TadmReportExplorer',
            'MODULES.ADMINISTRACE.ADMINISTRACE.TADMREPORTEXPLORER', 3, 'Správce tiskových sestav',
            '<form><securityTags><securitytag name="ADMINISTRACE.TISKOVE_SESTAVY"/></securityTags></form>')
    MATCHING (NAME_KEY);
COMMIT WORK;
