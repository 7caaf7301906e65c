-- Multi-selections travel as text: integers joined by "," (or ";"), optionally in parentheses,
-- e.g. "(3,7,12)"; the empty text is the empty selection. Procedures that receive such a text read
-- it through P_SYS$ID_LIST_PARSE, never by splicing it into a statement.
CREATE EXCEPTION E_SYS$ID_LIST_INVALID 'Seznam identifikátorů obsahuje neplatnou položku "@1".';

SET TERM ^ ;

-- One row per number of the list, in list order. Blanks, tabs and line breaks around numbers are
-- allowed; anything else that is not a whole number in the INTEGER range (an empty item, a letter,
-- a stray parenthesis) raises E_SYS$ID_LIST_INVALID.
CREATE PROCEDURE P_SYS$ID_LIST_PARSE (AID_LIST BLOB SUB_TYPE TEXT)
RETURNS (ID INTEGER)
AS
DECLARE VARIABLE LIST_LENGTH BIGINT;
DECLARE VARIABLE CHUNK_START BIGINT = 1;
DECLARE VARIABLE CHUNK VARCHAR(8000);
DECLARE VARIABLE CHUNK_LENGTH INTEGER;
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE C VARCHAR(1);
DECLARE VARIABLE TOKEN VARCHAR(40) = '';
DECLARE VARIABLE TOKEN_CLOSED SMALLINT = 0; -- a blank followed the token
DECLARE VARIABLE SEEN_ANY SMALLINT = 0;     -- something other than blanks was read
DECLARE VARIABLE OPENED SMALLINT = 0;       -- the list began with "("
DECLARE VARIABLE CLOSED SMALLINT = 0;       -- the closing ")" was read
DECLARE VARIABLE AFTER_SEPARATOR SMALLINT = 0;
DECLARE FUNCTION TO_ID (TOKEN VARCHAR(40)) RETURNS INTEGER
AS
DECLARE VARIABLE NUMBER BIGINT;
BEGIN
    IF (NOT (TOKEN SIMILAR TO '[-]?[0-9]{1,10}')) THEN
        EXCEPTION E_SYS$ID_LIST_INVALID USING (TOKEN);
    NUMBER = CAST(TOKEN AS BIGINT);
    IF (NUMBER < -2147483648 OR NUMBER > 2147483647) THEN
        EXCEPTION E_SYS$ID_LIST_INVALID USING (TOKEN);
    RETURN NUMBER;
END
BEGIN
    LIST_LENGTH = COALESCE(CHAR_LENGTH(AID_LIST), 0);
    WHILE (CHUNK_START <= LIST_LENGTH) DO
    BEGIN
        CHUNK = SUBSTRING(AID_LIST FROM CHUNK_START FOR 8000);
        CHUNK_LENGTH = CHAR_LENGTH(CHUNK);
        I = 1;
        WHILE (I <= CHUNK_LENGTH) DO
        BEGIN
            C = SUBSTRING(CHUNK FROM I FOR 1);
            IF (C IN (' ', ASCII_CHAR(9), ASCII_CHAR(10), ASCII_CHAR(13))) THEN
            BEGIN
                IF (TOKEN <> '') THEN
                    TOKEN_CLOSED = 1;
            END
            ELSE IF (CLOSED = 1) THEN
                EXCEPTION E_SYS$ID_LIST_INVALID USING (C);
            ELSE IF (C = '(') THEN
            BEGIN
                IF (SEEN_ANY = 1) THEN
                    EXCEPTION E_SYS$ID_LIST_INVALID USING (C);
                OPENED = 1;
                SEEN_ANY = 1;
            END
            ELSE IF (C IN (',', ';', ')')) THEN
            BEGIN
                IF (C = ')' AND OPENED = 0) THEN
                    EXCEPTION E_SYS$ID_LIST_INVALID USING (C);
                IF (TOKEN = '') THEN
                BEGIN
                    -- Only "()" may close without a number.
                    IF (C <> ')' OR AFTER_SEPARATOR = 1) THEN
                        EXCEPTION E_SYS$ID_LIST_INVALID USING (C);
                END
                ELSE
                BEGIN
                    ID = TO_ID(TOKEN);
                    SUSPEND;
                END
                TOKEN = '';
                TOKEN_CLOSED = 0;
                AFTER_SEPARATOR = IIF(C = ')', 0, 1);
                IF (C = ')') THEN
                    CLOSED = 1;
                SEEN_ANY = 1;
            END
            ELSE
            BEGIN
                IF (TOKEN_CLOSED = 1 OR CHAR_LENGTH(TOKEN) >= 20) THEN
                    EXCEPTION E_SYS$ID_LIST_INVALID USING (TOKEN || IIF(TOKEN_CLOSED = 1, ' ', '') || C);
                TOKEN = TOKEN || C;
                SEEN_ANY = 1;
            END
            I = I + 1;
        END
        CHUNK_START = CHUNK_START + 8000;
    END

    IF (OPENED = 1 AND CLOSED = 0) THEN
        EXCEPTION E_SYS$ID_LIST_INVALID USING ('(');
    IF (TOKEN <> '') THEN
    BEGIN
        ID = TO_ID(TOKEN);
        SUSPEND;
    END
    ELSE IF (AFTER_SEPARATOR = 1) THEN
        EXCEPTION E_SYS$ID_LIST_INVALID USING (',');
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_SYS$ID_LIST_INVALID TO PROCEDURE P_SYS$ID_LIST_PARSE;
GRANT EXECUTE ON PROCEDURE P_SYS$ID_LIST_PARSE TO ROLE USERS;
