-- The module "tradelinks" in the resource domain "modules": the module node, the descriptor, its form classes
-- with the security tags they declare, and the tags. Until the rights administration grants them per user,
-- every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.tradelinks', 'MODULES.TRADELINKS', 1, 'Obchod', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks', 'MODULES.TRADELINKS.TRADELINKS', 4, 'Obchod',
            {{blob:tradelinks_modul.xml}}) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.tradelinks.tradelinks.TRADELINKS', 'MODULES.TRADELINKS.TRADELINKS.TRADELINKS', 9, 'Obchod', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvGridObjednavky', 'MODULES.TRADELINKS.TRADELINKS.TOBVGRIDOBJEDNAVKY', 3, 'Objednávky',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvEditObjednavky', 'MODULES.TRADELINKS.TRADELINKS.TOBVEDITOBJEDNAVKY', 3, 'Objednávky',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvGridZbozi', 'MODULES.TRADELINKS.TRADELINKS.TOBVGRIDZBOZI', 3, 'Zboží',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvEditZbozi', 'MODULES.TRADELINKS.TRADELINKS.TOBVEDITZBOZI', 3, 'Zboží',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvGridUzivatele', 'MODULES.TRADELINKS.TRADELINKS.TOBVGRIDUZIVATELE', 3, 'Uživatelé',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvEditUzivatele', 'MODULES.TRADELINKS.TRADELINKS.TOBVEDITUZIVATELE', 3, 'Uživatelé',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvGridZpusobyDodani', 'MODULES.TRADELINKS.TRADELINKS.TOBVGRIDZPUSOBYDODANI', 3, 'Způsoby dodání',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvEditZpusobyDodani', 'MODULES.TRADELINKS.TRADELINKS.TOBVEDITZPUSOBYDODANI', 3, 'Způsoby dodání',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.tradelinks.tradelinks.TObvGridFormyUhrady', 'MODULES.TRADELINKS.TRADELINKS.TOBVGRIDFORMYUHRADY', 3, 'Formy úhrady',
            '<form><securityTags><securitytag name="TRADELINKS.TRADELINKS"/></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.TRADELINKS.UTVARY', '2', NULL);
COMMIT WORK;

-- The rights on an order (its state, its approval) are those of the module's tag.
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME)
    VALUES ('OBV_OBJEDNAVKY', 'modules.tradelinks.tradelinks.TRADELINKS') MATCHING (TABLE_NAME);
COMMIT WORK;
