-- The module "machinelog" in the resource domain "modules": the module node, the descriptor, its form classes
-- with the security tags they declare, and the tags. Until the rights administration grants them per user,
-- every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog', 'MODULES.MACHINELOG', 1, 'Evidence strojů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog', 'MODULES.MACHINELOG.MACHINELOG', 4, 'Evidence strojů',
            {{blob:machinelog_modul.xml}}) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.MACHINELOG', 'MODULES.MACHINELOG.MACHINELOG.MACHINELOG', 9, 'Výkaz stroje', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.FORMULARE_VYKAZU_STROJE', 'MODULES.MACHINELOG.MACHINELOG.FORMULARE_VYKAZU_STROJE', 9, 'Formuláře výkazu stroje', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.BILANCE', 'MODULES.MACHINELOG.MACHINELOG.BILANCE', 9, 'Bilance - Výkaz stroje', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.STROJE', 'MODULES.MACHINELOG.MACHINELOG.STROJE', 9, 'Stroje', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.KODY_PROSTOJU', 'MODULES.MACHINELOG.MACHINELOG.KODY_PROSTOJU', 9, 'Kódy prostojů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.PRISLUSNOST_STROJU', 'MODULES.MACHINELOG.MACHINELOG.PRISLUSNOST_STROJU', 9, 'Příslušnost strojů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.machinelog.machinelog.SAZBY_STROJU', 'MODULES.MACHINELOG.MACHINELOG.SAZBY_STROJU', 9, 'Sazby strojů', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridMachinelog', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDMACHINELOG', 3, 'Výkaz stroje',
            '<form><securityTags><securitytag name="MACHINELOG.MACHINELOG"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditMachinelog', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITMACHINELOG', 3, 'Výkaz stroje',
            '<form><securityTags><securitytag name="MACHINELOG.MACHINELOG"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridStroje', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDSTROJE', 3, 'Stroje',
            '<form><securityTags><securitytag name="MACHINELOG.STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditStroje', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITSTROJE', 3, 'Stroje',
            '<form><securityTags><securitytag name="MACHINELOG.STROJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridKodyProstoju', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDKODYPROSTOJU', 3, 'Kódy prostojů',
            '<form><securityTags><securitytag name="MACHINELOG.KODY_PROSTOJU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditKodyProstoju', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITKODYPROSTOJU', 3, 'Kódy prostojů',
            '<form><securityTags><securitytag name="MACHINELOG.KODY_PROSTOJU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridSazby', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDSAZBY', 3, 'Sazby strojů',
            '<form><securityTags><securitytag name="MACHINELOG.SAZBY_STROJU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditSazby', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITSAZBY', 3, 'Sazby strojů',
            '<form><securityTags><securitytag name="MACHINELOG.SAZBY_STROJU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstGridPrislusnostStroju', 'MODULES.MACHINELOG.MACHINELOG.TVSTGRIDPRISLUSNOSTSTROJU', 3, 'Příslušnost strojů',
            '<form><securityTags><securitytag name="MACHINELOG.PRISLUSNOST_STROJU"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.machinelog.machinelog.TVstEditPrislusnostStroju', 'MODULES.MACHINELOG.MACHINELOG.TVSTEDITPRISLUSNOSTSTROJU', 3, 'Přislušnost strojů',
            '<form><securityTags><securitytag name="MACHINELOG.PRISLUSNOST_STROJU"/></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;

-- The registers' tables and their security tags: the database checks the tags' rights on writes.
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_VYKAZ_STROJU', 'modules.machinelog.machinelog.MACHINELOG') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_STROJE', 'modules.machinelog.machinelog.STROJE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_STROJE_OBSLUHA', 'modules.machinelog.machinelog.STROJE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_STROJE_ODP_OSOBY', 'modules.machinelog.machinelog.STROJE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_KODY_PROSTOJU', 'modules.machinelog.machinelog.KODY_PROSTOJU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_SAZBY', 'modules.machinelog.machinelog.SAZBY_STROJU') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VST_PRISL_STROJU', 'modules.machinelog.machinelog.PRISLUSNOST_STROJU') MATCHING (TABLE_NAME);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.MACHINELOG.UTVARY', '2', NULL);
COMMIT WORK;
