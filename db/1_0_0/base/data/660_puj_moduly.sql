-- The module "pujcovna" in the resource domain "modules": the module node, the descriptor, its form classes
-- with the security tags they declare, and the tags. Until the rights administration grants them per user,
-- every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.pujcovna', 'MODULES.PUJCOVNA', 1, 'Půjčovna', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna', 'MODULES.PUJCOVNA.PUJCOVNA', 4, 'Půjčovna',
            {{blob:pujcovna_modul.xml}}) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.pujcovna.pujcovna.PUJCOVNA', 'MODULES.PUJCOVNA.PUJCOVNA.PUJCOVNA', 9, 'Půjčovna', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujGridPujcovny', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJGRIDPUJCOVNY', 3, 'Půjčovny',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujEditPujcovny', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJEDITPUJCOVNY', 3, 'Půjčovny',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujGridSkupinyPredmetu', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJGRIDSKUPINYPREDMETU', 3, 'Skupiny předmětů',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujEditSkupinyPredmetu', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJEDITSKUPINYPREDMETU', 3, 'Skupiny předmětů',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujGridDruhyPrijmuDoPujcoven', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJGRIDDRUHYPRIJMUDOPUJCOVEN', 3, 'Druhy příjmů do půjčoven',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.pujcovna.pujcovna.TPujEditDruhyPrijmuDoPujcoven', 'MODULES.PUJCOVNA.PUJCOVNA.TPUJEDITDRUHYPRIJMUDOPUJCOVEN', 3, 'Druhy příjmů do půjčoven',
            '<form><securityTags><securitytag name="PUJCOVNA.PUJCOVNA"/></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.PUJCOVNA.UTVARY', '2', NULL);
COMMIT WORK;
