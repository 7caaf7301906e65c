-- Rights of many users and groups on many records at once (the rights on organisational units are
-- set this way): one call, one transaction. Holders come as a list of quoted names ('NOVAK','USERS'),
-- records as a list of reference identities (12,40); a name that is a role of the database is a
-- group, any other a user. Bits of the "gray" masks are mixed across the selection: each record
-- and holder keeps its own value of them. Only administrators set rights.
CREATE EXCEPTION E_SYS$NAME_LIST_INVALID 'Seznam jmen má neplatný tvar u znaku "@1".';

-- The holders of one call.
CREATE GLOBAL TEMPORARY TABLE SYS$RIGHTS_SET_HOLDERS (
    USER_NAME VARCHAR(31),
    ROLE_NAME VARCHAR(31)
) ON COMMIT DELETE ROWS;

SET TERM ^ ;

-- The names of a list of quoted names ('A','B''s'); a quote inside a name is doubled. Anything but
-- quoted names, commas, blanks and the enclosing parentheses is refused.
CREATE PROCEDURE P_SYS$NAME_LIST_PARSE (ALIST BLOB SUB_TYPE TEXT)
RETURNS (NAME VARCHAR(31))
AS
DECLARE VARIABLE TEXT VARCHAR(32000);
DECLARE VARIABLE I INTEGER = 1;
DECLARE VARIABLE C CHAR(1);
DECLARE VARIABLE QUOTED SMALLINT = 0;
DECLARE VARIABLE TOKEN VARCHAR(100);
BEGIN
    TEXT = COALESCE(ALIST, '');
    WHILE (I <= CHAR_LENGTH(TEXT)) DO
    BEGIN
        C = SUBSTRING(TEXT FROM I FOR 1);
        IF (QUOTED = 1) THEN
        BEGIN
            IF (C = '''' AND SUBSTRING(TEXT FROM I + 1 FOR 1) = '''') THEN
            BEGIN
                TOKEN = TOKEN || C;
                I = I + 1;
            END
            ELSE IF (C = '''') THEN
            BEGIN
                QUOTED = 0;
                IF (CHAR_LENGTH(TOKEN) > 31) THEN
                    EXCEPTION E_SYS$NAME_LIST_INVALID USING (C);
                NAME = TOKEN;
                IF (NAME <> '') THEN
                    SUSPEND;
            END
            ELSE
                TOKEN = TOKEN || C;
        END
        ELSE IF (C = '''') THEN
        BEGIN
            QUOTED = 1;
            TOKEN = '';
        END
        ELSE IF (C NOT IN ('(', ')', ',', ' ', ASCII_CHAR(9), ASCII_CHAR(10), ASCII_CHAR(13))) THEN
            EXCEPTION E_SYS$NAME_LIST_INVALID USING (C);
        I = I + 1;
    END
    IF (QUOTED = 1) THEN
        EXCEPTION E_SYS$NAME_LIST_INVALID USING ('''');
END^

-- The holders of a list of names: a name that is a role of the database is a group, any other a user.
CREATE PROCEDURE P_SYS$HOLDERS_PARSE (USERS_GROUPS BLOB SUB_TYPE TEXT)
RETURNS (USER_NAME VARCHAR(31), ROLE_NAME VARCHAR(31))
AS
BEGIN
    FOR SELECT DISTINCT IIF(R.RDB$ROLE_NAME IS NULL, L.NAME, NULL), TRIM(R.RDB$ROLE_NAME)
        FROM P_SYS$NAME_LIST_PARSE(:USERS_GROUPS) L
        LEFT JOIN RDB$ROLES R ON R.RDB$ROLE_NAME = UPPER(L.NAME)
        INTO :USER_NAME, :ROLE_NAME DO
        SUSPEND;
END^


-- Sets the rights of the holders on the records. AINHERIT 1: the records take their rights from
-- their parents again (the holders' own grants go); 0: the masks are written, and a record that
-- held no grants first takes over its parent's, so that what others inherited stays theirs; 2 (mixed
-- across the selection): records that inherit keep inheriting, the others are written.
CREATE PROCEDURE P_SYS$RIGHTS_SET (USERS_GROUPS BLOB SUB_TYPE TEXT, ID_REFS BLOB SUB_TYPE TEXT,
                                   ALLOW_RIGHTS BIGINT, ALLOW_RIGHTS_GRAY BIGINT, DENY_RIGHTS BIGINT,
                                   DENY_RIGHTS_GRAY BIGINT, INHERIT SMALLINT)
AS
DECLARE VARIABLE ID_REFERENCE INTEGER;
DECLARE VARIABLE PARENT INTEGER;
DECLARE VARIABLE HOLDS SMALLINT;
BEGIN
    EXECUTE PROCEDURE P_SYS$TEST_ADMINISTRATOR(CURRENT_USER);
    ALLOW_RIGHTS_GRAY = COALESCE(ALLOW_RIGHTS_GRAY, 0);
    DENY_RIGHTS_GRAY = COALESCE(DENY_RIGHTS_GRAY, 0);
    DELETE FROM SYS$RIGHTS_SET_HOLDERS;
    INSERT INTO SYS$RIGHTS_SET_HOLDERS (USER_NAME, ROLE_NAME)
        SELECT USER_NAME, ROLE_NAME FROM P_SYS$HOLDERS_PARSE(:USERS_GROUPS);
    FOR SELECT DISTINCT ID FROM P_SYS$ID_LIST_PARSE(:ID_REFS) INTO :ID_REFERENCE DO
    BEGIN
        HOLDS = IIF(EXISTS (SELECT 1 FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = :ID_REFERENCE), 1, 0);
        IF (INHERIT = 1) THEN
            DELETE FROM SYS$REFERENCES_RIGHTS G
                WHERE G.ID_REFERENCE = :ID_REFERENCE
                  AND EXISTS (SELECT 1 FROM SYS$RIGHTS_SET_HOLDERS H
                              WHERE H.USER_NAME IS NOT DISTINCT FROM G.USER_NAME
                                AND H.ROLE_NAME IS NOT DISTINCT FROM G.ROLE_NAME);
        ELSE IF (INHERIT = 0 OR HOLDS = 1) THEN
        BEGIN
            IF (HOLDS = 0) THEN
            BEGIN
                EXECUTE PROCEDURE P_SYS$REFERENCES_GRANT_PARENT(:ID_REFERENCE) RETURNING_VALUES :PARENT;
                INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ROLE_NAME, ALLOW_RIGHTS, DENY_RIGHTS)
                    SELECT :ID_REFERENCE, USER_NAME, ROLE_NAME, ALLOW_RIGHTS, DENY_RIGHTS
                    FROM SYS$REFERENCES_RIGHTS WHERE ID_REFERENCE = :PARENT;
            END
            MERGE INTO SYS$REFERENCES_RIGHTS G
                USING SYS$RIGHTS_SET_HOLDERS H
                ON G.ID_REFERENCE = :ID_REFERENCE AND G.USER_NAME IS NOT DISTINCT FROM H.USER_NAME
                   AND G.ROLE_NAME IS NOT DISTINCT FROM H.ROLE_NAME
                WHEN MATCHED THEN UPDATE SET
                    ALLOW_RIGHTS = BIN_OR(BIN_AND(G.ALLOW_RIGHTS, :ALLOW_RIGHTS_GRAY),
                                          BIN_AND(:ALLOW_RIGHTS, BIN_NOT(:ALLOW_RIGHTS_GRAY))),
                    DENY_RIGHTS = BIN_OR(BIN_AND(G.DENY_RIGHTS, :DENY_RIGHTS_GRAY),
                                         BIN_AND(:DENY_RIGHTS, BIN_NOT(:DENY_RIGHTS_GRAY)))
                WHEN NOT MATCHED THEN INSERT (ID_REFERENCE, USER_NAME, ROLE_NAME, ALLOW_RIGHTS, DENY_RIGHTS)
                    VALUES (:ID_REFERENCE, H.USER_NAME, H.ROLE_NAME,
                            BIN_AND(:ALLOW_RIGHTS, BIN_NOT(:ALLOW_RIGHTS_GRAY)),
                            BIN_AND(:DENY_RIGHTS, BIN_NOT(:DENY_RIGHTS_GRAY)));
        END
        -- From now on the record inherits exactly while it holds no grants.
        DELETE FROM SYS$REFERENCES_INHERIT WHERE ID_REFERENCE = :ID_REFERENCE;
    END
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_SYS$NAME_LIST_INVALID TO PROCEDURE P_SYS$NAME_LIST_PARSE;
GRANT EXECUTE ON PROCEDURE P_SYS$TEST_ADMINISTRATOR TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT EXECUTE ON PROCEDURE P_SYS$NAME_LIST_PARSE TO PROCEDURE P_SYS$HOLDERS_PARSE;
GRANT EXECUTE ON PROCEDURE P_SYS$HOLDERS_PARSE TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT EXECUTE ON PROCEDURE P_SYS$ID_LIST_PARSE TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT EXECUTE ON PROCEDURE P_SYS$REFERENCES_GRANT_PARENT TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT SELECT, INSERT, DELETE ON SYS$RIGHTS_SET_HOLDERS TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT SELECT, INSERT, UPDATE, DELETE ON SYS$REFERENCES_RIGHTS TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT SELECT, DELETE ON SYS$REFERENCES_INHERIT TO PROCEDURE P_SYS$RIGHTS_SET;
GRANT EXECUTE ON PROCEDURE P_SYS$RIGHTS_SET TO ROLE USERS;
