-- Changing the record state of many records at once, with its progress readable by another
-- attachment while the change runs in the caller's transaction.
CREATE EXCEPTION E_SYS$STATE_INVALID 'Stav záznamu "@1" neexistuje.';

-- Named values written in autonomous transactions: committed at once, so any attachment reads
-- them (GET_VALUE) while the writer's own transaction is still open.
CREATE TABLE SYS$SERVER_VARIABLES (
    NAME    VARCHAR(80) NOT NULL,
    VAL     VARCHAR(255),
    CHANGED TIMESTAMP NOT NULL,
    CONSTRAINT PK_SYS$SERVER_VARIABLES PRIMARY KEY (NAME)
);

-- The records of one state change in the caller's order; emptied at commit and rollback.
CREATE GLOBAL TEMPORARY TABLE SYS$STATES_UPDATE_LIST (
    POS          INTEGER NOT NULL,
    ID_REFERENCE INTEGER,
    TABLE_NAME   VARCHAR(31),
    ID_RECORD    INTEGER,
    CONSTRAINT PK_SYS$STATES_UPDATE_LIST PRIMARY KEY (POS)
) ON COMMIT DELETE ROWS;

SET TERM ^ ;

-- Sets a value (a new name also clears values untouched for a day); NULL deletes it.
CREATE PROCEDURE P_SYS$SET_VALUE (ANAME VARCHAR(80), AVALUE VARCHAR(255))
AS
DECLARE VARIABLE NOW_TIME TIMESTAMP;
BEGIN
    NOW_TIME = CAST('NOW' AS TIMESTAMP);
    IN AUTONOMOUS TRANSACTION DO
    BEGIN
        IF (AVALUE IS NULL) THEN
            DELETE FROM SYS$SERVER_VARIABLES WHERE NAME = :ANAME;
        ELSE IF (EXISTS (SELECT 1 FROM SYS$SERVER_VARIABLES WHERE NAME = :ANAME)) THEN
            UPDATE SYS$SERVER_VARIABLES SET VAL = :AVALUE, CHANGED = :NOW_TIME WHERE NAME = :ANAME;
        ELSE
        BEGIN
            DELETE FROM SYS$SERVER_VARIABLES WHERE CHANGED < DATEADD(-1 DAY TO :NOW_TIME);
            INSERT INTO SYS$SERVER_VARIABLES (NAME, VAL, CHANGED) VALUES (:ANAME, :AVALUE, :NOW_TIME);
        END
    END
END^

-- The current value of a named variable, NULL when there is none.
CREATE FUNCTION GET_VALUE (ANAME VARCHAR(80)) RETURNS VARCHAR(255)
AS
BEGIN
    RETURN (SELECT VAL FROM SYS$SERVER_VARIABLES WHERE NAME = :ANAME);
END^

-- Moves the records whose reference identities ARECORDS_REF_LIST lists (see P_SYS$ID_LIST_PARSE)
-- to the state ASTATE_INDEX, in list order or ordered by the columns AFIELDS_ORDER_LIST names
-- ("," or ";" between them, columns of the first record's table, looked up in the catalogue).
-- One row per record: REC_UPDATED 1 when it changed; otherwise its change was undone and
-- EXCEPTION_NAME and EXCEPTION_TEXT say why, while the others stay changed in the caller's
-- transaction. The number of records done so far goes to the variable APROGRESS_VAR_NAME (at
-- most four times a second, and at the end). A record changes only with the caller's right on it
-- for the target state (bit 10 + the state; back to state 0 the write right, bit 1); refused, it
-- reports NO_PERMISSION. The statements run with the procedure's rights: a module whose table has
-- record states grants it SELECT and UPDATE (STAV_ZAZNAMU) on the table; users get no write right on
-- the column.
CREATE PROCEDURE P_SYS$STATES_UPDATE_RECORDS (
    ASTATE_INDEX       SMALLINT,
    ARECORDS_REF_LIST  BLOB SUB_TYPE TEXT,
    APROGRESS_VAR_NAME VARCHAR(80),
    AFIELDS_ORDER_LIST VARCHAR(100))
RETURNS (
    REC_ID         INTEGER,
    REC_ID_REF     INTEGER,
    REC_TABLE_NAME VARCHAR(31),
    REC_UPDATED    SMALLINT,
    STATE_INDEX    SMALLINT,
    EXCEPTION_NAME VARCHAR(31),
    EXCEPTION_TEXT VARCHAR(1021))
AS
DECLARE VARIABLE TOTAL INTEGER = 0;
DECLARE VARIABLE DONE INTEGER = 0;
DECLARE VARIABLE POS INTEGER;
DECLARE VARIABLE LAST_WRITE TIMESTAMP;
DECLARE VARIABLE ORDER_TABLE VARCHAR(31);
DECLARE VARIABLE ORDER_BY VARCHAR(2000) = '';
DECLARE VARIABLE REST VARCHAR(101);
DECLARE VARIABLE FIELD VARCHAR(100);
DECLARE VARIABLE COLUMN_NAME VARCHAR(31);
DECLARE VARIABLE CUT INTEGER;
DECLARE VARIABLE LIST_STATEMENT VARCHAR(4000);
DECLARE VARIABLE QUOTED_TABLE VARCHAR(70);
DECLARE VARIABLE STATE_BIT BIGINT;
DECLARE VARIABLE RIGHTS BIGINT;
BEGIN
    IF (ASTATE_INDEX IS NULL OR ASTATE_INDEX NOT BETWEEN 0 AND 6) THEN
        EXCEPTION E_SYS$STATE_INVALID USING (COALESCE(CAST(ASTATE_INDEX AS VARCHAR(6)), 'NULL'));

    STATE_BIT = BIN_SHL(CAST(1 AS BIGINT), IIF(ASTATE_INDEX = 0, 1, 10 + ASTATE_INDEX));
    DELETE FROM SYS$STATES_UPDATE_LIST;
    FOR SELECT L.ID, R.TABLE_NAME, R.ID_RECORD
        FROM P_SYS$ID_LIST_PARSE(:ARECORDS_REF_LIST) L
        LEFT JOIN SYS$REFERENCES R ON R.ID_REFERENCE = L.ID
        INTO :REC_ID_REF, :REC_TABLE_NAME, :REC_ID DO
    BEGIN
        TOTAL = TOTAL + 1;
        INSERT INTO SYS$STATES_UPDATE_LIST (POS, ID_REFERENCE, TABLE_NAME, ID_RECORD)
            VALUES (:TOTAL, :REC_ID_REF, :REC_TABLE_NAME, :REC_ID);
        IF (ORDER_TABLE IS NULL) THEN
            ORDER_TABLE = REC_TABLE_NAME;
    END

    -- The order columns: only the catalogue's names, quoted, go into the statement.
    REST = TRIM(COALESCE(AFIELDS_ORDER_LIST, ''));
    WHILE (REST <> '' AND ORDER_TABLE IS NOT NULL) DO
    BEGIN
        REST = REPLACE(REST, ';', ',');
        CUT = POSITION(',' IN REST);
        FIELD = TRIM(IIF(CUT = 0, REST, LEFT(REST, CUT - 1)));
        REST = TRIM(IIF(CUT = 0, '', SUBSTRING(REST FROM CUT + 1)));
        IF (FIELD <> '') THEN
        BEGIN
            COLUMN_NAME = NULL;
            SELECT FIRST 1 TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS
                WHERE RDB$RELATION_NAME = :ORDER_TABLE AND RDB$FIELD_NAME IN (:FIELD, UPPER(:FIELD))
                ORDER BY IIF(RDB$FIELD_NAME = :FIELD, 0, 1)
                INTO :COLUMN_NAME;
            IF (COLUMN_NAME IS NULL) THEN
                EXCEPTION E_SYS$UNKNOWN_COLUMN USING (FIELD, ORDER_TABLE);
            ORDER_BY = ORDER_BY || 'X."' || REPLACE(COLUMN_NAME, '"', '""') || '", ';
        END
    END
    IF (ORDER_BY = '') THEN
        LIST_STATEMENT = 'SELECT POS FROM SYS$STATES_UPDATE_LIST ORDER BY POS';
    ELSE
        LIST_STATEMENT = 'SELECT L.POS FROM SYS$STATES_UPDATE_LIST L LEFT JOIN "'
                         || REPLACE(ORDER_TABLE, '"', '""') || '" X ON L.TABLE_NAME = '''
                         || REPLACE(ORDER_TABLE, '''', '''''') || ''' AND X.ID = L.ID_RECORD ORDER BY '
                         || ORDER_BY || 'L.POS';

    LAST_WRITE = CAST('NOW' AS TIMESTAMP);
    IF (APROGRESS_VAR_NAME IS NOT NULL) THEN
        EXECUTE PROCEDURE P_SYS$SET_VALUE(:APROGRESS_VAR_NAME, '0');
    FOR EXECUTE STATEMENT LIST_STATEMENT WITH CALLER PRIVILEGES INTO :POS DO
    BEGIN
        SELECT ID_REFERENCE, TABLE_NAME, ID_RECORD FROM SYS$STATES_UPDATE_LIST WHERE POS = :POS
            INTO :REC_ID_REF, :REC_TABLE_NAME, :REC_ID;
        REC_UPDATED = 0;
        STATE_INDEX = NULL;
        EXCEPTION_NAME = NULL;
        EXCEPTION_TEXT = NULL;
        QUOTED_TABLE = NULL;
        IF (REC_TABLE_NAME IS NOT NULL AND EXISTS (
                SELECT 1 FROM RDB$RELATION_FIELDS
                WHERE RDB$RELATION_NAME = :REC_TABLE_NAME AND RDB$FIELD_NAME = 'STAV_ZAZNAMU')) THEN
            QUOTED_TABLE = '"' || REPLACE(REC_TABLE_NAME, '"', '""') || '"';
        IF (REC_TABLE_NAME IS NULL) THEN
        BEGIN
            EXCEPTION_NAME = 'RECORD_NOT_FOUND';
            EXCEPTION_TEXT = 'Záznam neexistuje.';
        END
        ELSE IF (QUOTED_TABLE IS NULL) THEN
        BEGIN
            EXCEPTION_NAME = 'NO_RECORD_STATE';
            EXCEPTION_TEXT = 'Tabulka ' || REC_TABLE_NAME || ' nemá stav záznamu.';
        END
        ELSE
        BEGIN
            EXECUTE PROCEDURE P_SYS$RECORD_RIGHTS(:REC_ID_REF) RETURNING_VALUES :RIGHTS;
            IF (BIN_AND(RIGHTS, STATE_BIT) = 0) THEN
            BEGIN
                EXCEPTION_NAME = 'NO_PERMISSION';
                EXCEPTION_TEXT = 'K této operaci nemáte oprávnění.';
            END
            ELSE
            -- The block's savepoint undoes a refused record alone.
            BEGIN
                INSERT INTO SYS$STATES_MOVING (ID_REFERENCE) VALUES (:REC_ID_REF);
                EXECUTE STATEMENT ('UPDATE ' || QUOTED_TABLE || ' SET STAV_ZAZNAMU = ? WHERE ID = ? '
                                   || 'RETURNING STAV_ZAZNAMU') (ASTATE_INDEX, REC_ID)
                    WITH CALLER PRIVILEGES
                    INTO :STATE_INDEX;
                DELETE FROM SYS$STATES_MOVING WHERE ID_REFERENCE = :REC_ID_REF;
                IF (STATE_INDEX IS NULL) THEN
                BEGIN
                    EXCEPTION_NAME = 'RECORD_NOT_FOUND';
                    EXCEPTION_TEXT = 'Záznam neexistuje.';
                END
                ELSE
                    REC_UPDATED = 1;
                WHEN ANY DO
                BEGIN
                    REC_UPDATED = 0;
                    IF (GDSCODE IN (335544345, 335544336, 335544451)) THEN
                    BEGIN
                        EXCEPTION_NAME = 'LOCK_CONFLICT';
                        EXCEPTION_TEXT = 'Záznam je právě upravován jiným uživatelem.';
                    END
                    ELSE IF (GDSCODE = 335544352) THEN
                    BEGIN
                        EXCEPTION_NAME = 'NO_PERMISSION';
                        EXCEPTION_TEXT = 'K této operaci nemáte oprávnění.';
                    END
                    ELSE IF (GDSCODE IN (335544558, 335544347, 335544466, 335544665, 335544349)) THEN
                    BEGIN
                        EXCEPTION_NAME = 'CONSTRAINT_VIOLATION';
                        EXCEPTION_TEXT = 'Záznam nesplňuje podmínky pro tento stav (kontrola dat v databázi).';
                    END
                    ELSE IF (GDSCODE = 335544517) THEN
                    BEGIN
                        EXCEPTION_NAME = 'USER_EXCEPTION';
                        EXCEPTION_TEXT = 'Změnu stavu záznam odmítl (výjimka databáze).';
                    END
                    ELSE
                    BEGIN
                        EXCEPTION_NAME = 'DATABASE_ERROR';
                        EXCEPTION_TEXT = 'Chyba databáze (kód ' || GDSCODE || ', SQLCODE ' || SQLCODE || ').';
                    END
                END
            END
            IF (REC_UPDATED = 0) THEN
            BEGIN
                BEGIN
                    EXECUTE STATEMENT ('SELECT STAV_ZAZNAMU FROM ' || QUOTED_TABLE || ' WHERE ID = ?') (REC_ID)
                        WITH CALLER PRIVILEGES
                        INTO :STATE_INDEX;
                    WHEN ANY DO
                        STATE_INDEX = NULL;
                END
            END
        END
        DONE = DONE + 1;
        IF (APROGRESS_VAR_NAME IS NOT NULL AND
            (DONE = TOTAL OR DATEDIFF(MILLISECOND FROM LAST_WRITE TO CAST('NOW' AS TIMESTAMP)) >= 250)) THEN
        BEGIN
            EXECUTE PROCEDURE P_SYS$SET_VALUE(:APROGRESS_VAR_NAME, :DONE);
            LAST_WRITE = CAST('NOW' AS TIMESTAMP);
        END
        SUSPEND;
    END
END^

SET TERM ; ^

GRANT SELECT, INSERT, UPDATE, DELETE ON SYS$SERVER_VARIABLES TO PROCEDURE P_SYS$SET_VALUE;
GRANT SELECT ON SYS$SERVER_VARIABLES TO FUNCTION GET_VALUE;
GRANT EXECUTE ON FUNCTION GET_VALUE TO ROLE USERS;
GRANT USAGE ON EXCEPTION E_SYS$STATE_INVALID TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT USAGE ON EXCEPTION E_SYS$UNKNOWN_COLUMN TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT EXECUTE ON PROCEDURE P_SYS$ID_LIST_PARSE TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT EXECUTE ON PROCEDURE P_SYS$SET_VALUE TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT SELECT ON SYS$REFERENCES TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT SELECT, INSERT, DELETE ON SYS$STATES_UPDATE_LIST TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT SELECT, INSERT, DELETE ON SYS$STATES_MOVING TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT EXECUTE ON PROCEDURE P_SYS$RECORD_RIGHTS TO PROCEDURE P_SYS$STATES_UPDATE_RECORDS;
GRANT EXECUTE ON PROCEDURE P_SYS$STATES_UPDATE_RECORDS TO ROLE USERS;
