-- The module "vehiclelog" in the resource domain "modules": the module node, the descriptor, its form classes
-- with the security tags they declare, and the tags. Until the rights administration grants them per user,
-- every right of the module is granted.
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog', 'MODULES.VEHICLELOG', 1, 'Evidence vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog', 'MODULES.VEHICLELOG.VEHICLELOG', 4, 'Evidence vozidel',
            {{blob:vehiclelog_modul.xml}}) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.VEHICLELOG', 'MODULES.VEHICLELOG.VEHICLELOG.VEHICLELOG', 9, 'Výkaz vozidla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.FORMULARE_VYKAZU_VOZIDLA', 'MODULES.VEHICLELOG.VEHICLELOG.FORMULARE_VYKAZU_VOZIDLA', 9, 'Formuláře výkazu vozidla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.VYDAJE', 'MODULES.VEHICLELOG.VEHICLELOG.VYDAJE', 9, 'Výdaje za vozidlo', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.BILANCE', 'MODULES.VEHICLELOG.VEHICLELOG.BILANCE', 9, 'Bilance - Výkaz vozidla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.VOZIDLA', 'MODULES.VEHICLELOG.VEHICLELOG.VOZIDLA', 9, 'Vozidla', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.PHM', 'MODULES.VEHICLELOG.VEHICLELOG.PHM', 9, 'Pohonné hmoty', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.DRUHY_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.DRUHY_VOZIDEL', 9, 'Druhy vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.AKTIVITY_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.AKTIVITY_VOZIDEL', 9, 'Aktivity vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.PLATEBNI_KARTY', 'MODULES.VEHICLELOG.VEHICLELOG.PLATEBNI_KARTY', 9, 'Platební karty', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.PRISLUSNOST_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.PRISLUSNOST_VOZIDEL', 9, 'Příslušnost vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.SAZBY_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.SAZBY_VOZIDEL', 9, 'Sazby vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.DUVODY_JIZD', 'MODULES.VEHICLELOG.VEHICLELOG.DUVODY_JIZD', 9, 'Důvody jízd', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.PLATEBNI_KARTY_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.PLATEBNI_KARTY_VOZIDEL', 9, 'Platební karty vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.ODPOVEDNE_OSOBY_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.ODPOVEDNE_OSOBY_VOZIDEL', 9, 'Odpovědné osoby vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.RIDICI_VOZIDEL', 'MODULES.VEHICLELOG.VEHICLELOG.RIDICI_VOZIDEL', 9, 'Řidiči vozidel', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.RIDICI', 'MODULES.VEHICLELOG.VEHICLELOG.RIDICI', 9, 'Řidiči', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, RIGHTS)
    VALUES ('modules.vehiclelog.vehiclelog.MAPA', 'MODULES.VEHICLELOG.VEHICLELOG.MAPA', 9, 'Mapa', -1) MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridKnihyJizd', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDKNIHYJIZD', 3, 'Výkaz vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.VEHICLELOG"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditJizdy', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITJIZDY', 3, 'Výkaz vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.VEHICLELOG"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridVydaje', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDVYDAJE', 3, 'Výdaje za vozidlo',
            '<form><securityTags><securitytag name="VEHICLELOG.VYDAJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditVydaje', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITVYDAJE', 3, 'Výdaje za vozidlo',
            '<form><securityTags><securitytag name="VEHICLELOG.VYDAJE"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDVOZIDLA', 3, 'Vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.VOZIDLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITVOZIDLA', 3, 'Vozidlo',
            '<form><securityTags><securitytag name="VEHICLELOG.VOZIDLA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridPhm', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDPHM', 3, 'Pohonné hmoty',
            '<form><securityTags><securitytag name="VEHICLELOG.PHM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditPhm', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITPHM', 3, 'Pohonné hmoty',
            '<form><securityTags><securitytag name="VEHICLELOG.PHM"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridRidici', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDRIDICI', 3, 'Řidiči',
            '<form><securityTags><securitytag name="VEHICLELOG.RIDICI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditRidici', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITRIDICI', 3, 'Řidiči',
            '<form><securityTags><securitytag name="VEHICLELOG.RIDICI"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridDruhyVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDDRUHYVOZIDEL', 3, 'Druhy vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.DRUHY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridAktivityVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDAKTIVITYVOZIDEL', 3, 'Aktivity vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.AKTIVITY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditAktivityVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITAKTIVITYVOZIDEL', 3, 'Aktivity vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.AKTIVITY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridPlatebniKarty', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDPLATEBNIKARTY', 3, 'Platební karty',
            '<form><securityTags><securitytag name="VEHICLELOG.PLATEBNI_KARTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditPlatebniKarty', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITPLATEBNIKARTY', 3, 'Platební karty',
            '<form><securityTags><securitytag name="VEHICLELOG.PLATEBNI_KARTY"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridDruhyDuvoduJizd', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDDRUHYDUVODUJIZD', 3, 'Důvody jízd',
            '<form><securityTags><securitytag name="VEHICLELOG.DUVODY_JIZD"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditDruhyDuvoduJizd', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITDRUHYDUVODUJIZD', 3, 'Důvody jízd',
            '<form><securityTags><securitytag name="VEHICLELOG.DUVODY_JIZD"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridKartyVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDKARTYVOZIDLA', 3, 'Platební karty vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.PLATEBNI_KARTY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditKartyVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITKARTYVOZIDLA', 3, 'Platební karty vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.PLATEBNI_KARTY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridOdpovedneOsobyVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDODPOVEDNEOSOBYVOZIDLA', 3, 'Odpovědné osoby vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.ODPOVEDNE_OSOBY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVVoEditOdpovedneOsobyVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITODPOVEDNEOSOBYVOZIDLA', 3, 'Odpovědná osoba vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.ODPOVEDNE_OSOBY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoFrmMapa', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOFRMMAPA', 3, 'Mapa',
            '<form><securityTags><securitytag name="VEHICLELOG.MAPA"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridSazbyVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDSAZBYVOZIDEL', 3, 'Sazby vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.SAZBY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditSazbyVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITSAZBYVOZIDEL', 3, 'Sazby vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.SAZBY_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridPrislusnostVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDPRISLUSNOSTVOZIDEL', 3, 'Příslušnost vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.PRISLUSNOST_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditPrislusnostVozidel', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITPRISLUSNOSTVOZIDEL', 3, 'Příslušnost vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.PRISLUSNOST_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoGridRidiciVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOGRIDRIDICIVOZIDLA', 3, 'Řidiči vozidel',
            '<form><securityTags><securitytag name="VEHICLELOG.RIDICI_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
UPDATE OR INSERT INTO SYS$RESOURCES (NAME, NAME_KEY, "TYPE", DESCRIPTION, "VALUE")
    VALUES ('modules.vehiclelog.vehiclelog.TVvoEditRidiciVozidla', 'MODULES.VEHICLELOG.VEHICLELOG.TVVOEDITRIDICIVOZIDLA', 3, 'Řidič vozidla',
            '<form><securityTags><securitytag name="VEHICLELOG.RIDICI_VOZIDEL"/></securityTags></form>') MATCHING (NAME_KEY);
COMMIT WORK;

-- The registers' tables and their security tags: the database checks the tags' rights on writes.
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_CESTY', 'modules.vehiclelog.vehiclelog.VEHICLELOG') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_VYDAJE', 'modules.vehiclelog.vehiclelog.VYDAJE') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_VOZIDLA', 'modules.vehiclelog.vehiclelog.VOZIDLA') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_PHM', 'modules.vehiclelog.vehiclelog.PHM') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_RIDICI', 'modules.vehiclelog.vehiclelog.RIDICI') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_AKTIVITY_VOZIDEL', 'modules.vehiclelog.vehiclelog.AKTIVITY_VOZIDEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_PLATEBNI_KARTY', 'modules.vehiclelog.vehiclelog.PLATEBNI_KARTY') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_DRUHY_DUVODU_JIZD', 'modules.vehiclelog.vehiclelog.DUVODY_JIZD') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_VOZIDLA_KARTY', 'modules.vehiclelog.vehiclelog.PLATEBNI_KARTY_VOZIDEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_VOZ_ODP_OSOBY', 'modules.vehiclelog.vehiclelog.ODPOVEDNE_OSOBY_VOZIDEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_SAZBY_VOZIDEL', 'modules.vehiclelog.vehiclelog.SAZBY_VOZIDEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_PRISLUSNOST_VOZIDEL', 'modules.vehiclelog.vehiclelog.PRISLUSNOST_VOZIDEL') MATCHING (TABLE_NAME);
UPDATE OR INSERT INTO SYS$TABLES_SECURITY (TABLE_NAME, RESOURCE_NAME) VALUES ('VVO_VOZIDLA_RIDICI', 'modules.vehiclelog.vehiclelog.RIDICI_VOZIDEL') MATCHING (TABLE_NAME);
COMMIT WORK;

-- How the module uses units and their items (the database settings' module grid).
EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('MODULES.VEHICLELOG.UTVARY', '2', NULL);
COMMIT WORK;
