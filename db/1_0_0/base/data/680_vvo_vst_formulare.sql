-- The book types of the vehicle and machine report forms.
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES ('Výkazy vozidel', 'Formuláře výkazů vozidel', 'VVO_FORMULARE', 'VVO', 'VVO{RRRR}/####')
    MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, DEF_CODE, DEF_DOC_NO_MASK)
    VALUES ('Výkazy strojů', 'Formuláře výkazů strojů', 'VST_FORMULARE', 'VST', 'VST{RRRR}/####')
    MATCHING (TABLE_NAME);

UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_FORMULARE', 'modules.vehiclelog.vehiclelog.FORMULARE_VYKAZU_VOZIDLA') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_TERMINY_KONTROLY', 'modules.vehiclelog.vehiclelog.TERMINY_KONTROLY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_FORMULARE', 'modules.machinelog.machinelog.FORMULARE_VYKAZU_STROJE') MATCHING (TABLE_NAME);

-- The form classes of the report forms, the deadlines and the persons of a machine. A window's
-- rights come from its tag: the deadlines have one of their own, the persons of a machine take the
-- machines' tag.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.TERMINY_KONTROLY', 'MODULES.VEHICLELOG.VEHICLELOG.TERMINY_KONTROLY', 9, 'Termíny kontroly', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridFormulare', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDFORMULARE', 3, 'Formuláře výkazu vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.FORMULARE_VYKAZU_VOZIDLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditFormulare', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITFORMULARE', 3, 'Formuláře výkazů vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.FORMULARE_VYKAZU_VOZIDLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridTerminyKontroly', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDTERMINYKONTROLY', 3, 'Termíny kontroly',
            '<form><securityTags><securitytag name="VEHICLELOG.TERMINY_KONTROLY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditTerminyKontroly', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITTERMINYKONTROLY', 3, 'Termíny kontroly',
            '<form><securityTags><securitytag name="VEHICLELOG.TERMINY_KONTROLY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridFormulare', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDFORMULARE', 3, 'Formuláře výkazu stroje',
            '<form><securityTags><securitytag name="MACHINELOG.FORMULARE_VYKAZU_STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditFormulare', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITFORMULARE', 3, 'Formuláře výkazů stroje',
            '<form><securityTags><securitytag name="MACHINELOG.FORMULARE_VYKAZU_STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditObsluhaStroje', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITOBSLUHASTROJE', 3, 'Obsluha stroje',
            '<form><securityTags><securitytag name="MACHINELOG.STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditOdpovedneOsobyStroje', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITODPOVEDNEOSOBYSTROJE', 3, 'Odpovědné osoby stroje',
            '<form><securityTags><securitytag name="MACHINELOG.STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;

-- The record states the report forms go through.
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CONTROLLED, SUP_CLOSED)
    VALUES ('VVO_FORMULARE', 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_DESCRIPTIONS (TABLE_NAME, DESCRIPTION) VALUES ('VVO_FORMULARE', 'Výkazy vozidel') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CONTROLLED, SUP_CLOSED)
    VALUES ('VST_FORMULARE', 1, 1, 1) MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_DESCRIPTIONS (TABLE_NAME, DESCRIPTION) VALUES ('VST_FORMULARE', 'Výkazy strojů') MATCHING (TABLE_NAME);
COMMIT WORK;
