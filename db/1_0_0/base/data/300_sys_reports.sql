-- The report icons, the folder of the shared registers' reports and its sample report: the firms
-- by firm type, with a count per type and in all.
UPDATE OR INSERT INTO SYS$REPORT_ICONS (NAME, ICON) VALUES ('Sestava', {{blob:report_icon_sestava.ico}}) MATCHING (NAME);
UPDATE OR INSERT INTO SYS$REPORT_ICONS (NAME, ICON) VALUES ('Graf', {{blob:report_icon_graf.ico}}) MATCHING (NAME);

UPDATE OR INSERT INTO SYS$REPORT_FOLDERS (NAME, CAPTION, ID_PARENT, ID_ICON)
    VALUES ('Registry', 'Společné registry', NULL, (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'))
    MATCHING (NAME, ID_PARENT);

UPDATE OR INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, ID_ICON, SYSTEM_REPORT, REPORT, REPORT_QUERIES)
    VALUES ((SELECT ID FROM SYS$REPORT_FOLDERS WHERE NAME = 'Registry' AND ID_PARENT IS NULL), 'SeznamFirem',
            'Seznam firem podle typu', (SELECT ID FROM SYS$REPORT_ICONS WHERE NAME = 'Sestava'), 1,
            {{blob:report_seznam_firem.xml}}, {{blob:report_seznam_firem.ini}})
    MATCHING (ID_FOLDER, NAME);
