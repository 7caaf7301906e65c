-- The telephony module's right to act for others (bit 32 of its rights), which the shared
-- registers ask too: a user's own phone book and private contacts are his alone unless the one
-- asking holds it.
SET TERM ^ ;

-- 1 when the connected user acts for others in the telephony: an administrator, or a user holding
-- bit 32 of the module's rights; he sees and corrects every user's calls then,
-- and works with every user's phone book and private contacts.
CREATE PROCEDURE P_TEL_ZA_OSTATNI
RETURNS (ZA_OSTATNI SMALLINT)
AS
DECLARE VARIABLE RIGHTS BIGINT;
BEGIN
    EXECUTE PROCEDURE P_SYS$IS_ADMINISTRATOR(CURRENT_USER) RETURNING_VALUES :ZA_OSTATNI;
    IF (ZA_OSTATNI = 1) THEN
        EXIT;
    SELECT RIGHTS FROM P_SYS$RESOURCES_USER_RIGHTS('modules.telefony') INTO :RIGHTS;
    ZA_OSTATNI = IIF(BIN_AND(COALESCE(RIGHTS, 0), BIN_SHL(CAST(1 AS BIGINT), 32)) = 0, 0, 1);
END^

-- Refuses (E_SYS$NO_RIGHT, naming the operation) a user who does not act for others in the
-- telephony: what decides who pays whose calls is his to change only then.
CREATE PROCEDURE P_TEL_TEST_ZA_OSTATNI (AOPERATION VARCHAR(200) CHARACTER SET UTF8)
AS
DECLARE VARIABLE ZA_OSTATNI SMALLINT;
BEGIN
    EXECUTE PROCEDURE P_TEL_ZA_OSTATNI RETURNING_VALUES :ZA_OSTATNI;
    IF (ZA_OSTATNI = 0) THEN
        EXCEPTION E_SYS$NO_RIGHT USING (AOPERATION);
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE P_SYS$IS_ADMINISTRATOR TO PROCEDURE P_TEL_ZA_OSTATNI;
GRANT EXECUTE ON PROCEDURE P_SYS$RESOURCES_USER_RIGHTS TO PROCEDURE P_TEL_ZA_OSTATNI;
GRANT EXECUTE ON PROCEDURE P_TEL_ZA_OSTATNI TO PROCEDURE P_TEL_TEST_ZA_OSTATNI;
GRANT USAGE ON EXCEPTION E_SYS$NO_RIGHT TO PROCEDURE P_TEL_TEST_ZA_OSTATNI;
