-- The module "bilance" in the resource domain "modules" with its window, the balance lists of the
-- vehicle and machine logbooks it opens, and the agendas that feed the balance.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.bilance', 'MODULES.BILANCE', 1, 'Bilance', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.bilance.bilance', 'MODULES.BILANCE.BILANCE', 4, 'Bilance',
            {{blob:bilance_modul.xml}}) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.bilance.bilance.BILANCE', 'MODULES.BILANCE.BILANCE.BILANCE', 9, 'Bilance', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.bilance.bilance.TBilGridBilance', 'MODULES.BILANCE.BILANCE.TBILGRIDBILANCE', 3, 'Bilance',
            '<form><securityTags><securitytag name="BILANCE.BILANCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridBilance', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDBILANCE', 3, 'Bilance - Výkaz vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.BILANCE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridBilance', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDBILANCE', 3, 'Bilance - Výkaz stroje',
            '<form><securityTags><securitytag name="MACHINELOG.BILANCE"/></securityTags></form>') MATCHING (NAME_KEY);

UPDATE OR INSERT INTO BIL_AGENDY (ID, NAZEV, JMENO_MODULU, VIEW_FORM_CLASS, TABLE_NAME, EDIT_PROCEDURE_NAME,
                                  EDIT_FORM_CLASS, ID_TYPU_NAKLADU_PR_STRANY, ID_TYPU_NAKLADU_SE_STRANY,
                                  BIL_TABLE_NAME, BIL_MODUL_FORM_CLASS, COLUMN_OPTIONS)
    VALUES (1, 'Výkaz práce', 'workreports', 'TVprGridWorkreports', 'VPR_WORKREPORTS', 'P_BIL_EDIT_FORMS_READ',
            'TVprEditWorkreports', 1, 2, NULL, 'TVprGridBilance', {{blob:bil_sloupce_vpr.txt}}) MATCHING (ID);
UPDATE OR INSERT INTO BIL_AGENDY (ID, NAZEV, JMENO_MODULU, VIEW_FORM_CLASS, TABLE_NAME, EDIT_PROCEDURE_NAME,
                                  EDIT_FORM_CLASS, ID_TYPU_NAKLADU_PR_STRANY, ID_TYPU_NAKLADU_SE_STRANY,
                                  BIL_TABLE_NAME, BIL_MODUL_FORM_CLASS, COLUMN_OPTIONS)
    VALUES (2, 'Jízdy vozidel', 'vehiclelog', 'TVvoGridKnihyJizd', 'VVO_CESTY', 'P_BIL_EDIT_FORMS_READ',
            'TVvoEditJizdy', 1, 2, NULL, 'TVvoGridBilance', {{blob:bil_sloupce_vvo.txt}}) MATCHING (ID);
UPDATE OR INSERT INTO BIL_AGENDY (ID, NAZEV, JMENO_MODULU, VIEW_FORM_CLASS, TABLE_NAME, EDIT_PROCEDURE_NAME,
                                  EDIT_FORM_CLASS, ID_TYPU_NAKLADU_PR_STRANY, ID_TYPU_NAKLADU_SE_STRANY,
                                  BIL_TABLE_NAME, BIL_MODUL_FORM_CLASS, COLUMN_OPTIONS)
    VALUES (3, 'Výdaje vozidel', 'vehiclelog', 'TVvoGridVydaje', 'VVO_VYDAJE', 'P_BIL_EDIT_FORMS_READ',
            'TVvoEditVydaje', 1, 2, NULL, NULL, {{blob:bil_sloupce_vvo.txt}}) MATCHING (ID);
UPDATE OR INSERT INTO BIL_AGENDY (ID, NAZEV, JMENO_MODULU, VIEW_FORM_CLASS, TABLE_NAME, EDIT_PROCEDURE_NAME,
                                  EDIT_FORM_CLASS, ID_TYPU_NAKLADU_PR_STRANY, ID_TYPU_NAKLADU_SE_STRANY,
                                  BIL_TABLE_NAME, BIL_MODUL_FORM_CLASS, COLUMN_OPTIONS)
    VALUES (4, 'Výkaz strojů', 'machinelog', 'TVstGridMachinelog', 'VST_VYKAZ_STROJU', 'P_BIL_EDIT_FORMS_READ',
            'TVstEditMachinelog', 1, 2, NULL, 'TVstGridBilance', {{blob:bil_sloupce_vst.txt}}) MATCHING (ID);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.BILANCE.UTVARY', '2', NULL);
COMMIT WORK;
