-- On a server the settings database lets in only the program's people: the members of USERS and
-- the administrators (SYSDBA, the owner, ADMINISTRATORS, RDB$ADMIN), over the network and on a
-- connection the server opens for a user (EXECUTE STATEMENT ... ON EXTERNAL from another database of
-- the server) alike. Such a connection has no network protocol, as the embedded engine's has none,
-- but the server has authenticated it with its own plugins; the embedded engine takes the user name
-- it is given, or the operating system's, and says so. The company databases read a user's roles
-- here under his own login, so one turned away here gets into none of them.
CREATE EXCEPTION E_NOT_USER 'Uživatel @1 není členem skupiny "USERS"!';

SET TERM ^ ;

CREATE TRIGGER USERS_CONNECT ACTIVE ON CONNECT POSITION 0
AS
BEGIN
    IF (RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') IS NULL
        AND EXISTS (SELECT 1 FROM MON$ATTACHMENTS
                    WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION
                      AND MON$AUTH_METHOD IN ('User name in DPB', 'OS user name', 'OS user name / wheel'))) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM PUSER_ROLES(CURRENT_USER) WHERE ROLE_NAME = 'USERS')) THEN
        EXIT;
    EXECUTE PROCEDURE P_TEST_ADMINISTRATOR(CURRENT_USER);
    WHEN EXCEPTION E_NOT_ADMINISTRATOR DO
        EXCEPTION E_NOT_USER USING (CURRENT_USER);
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE PUSER_ROLES TO TRIGGER USERS_CONNECT;
GRANT EXECUTE ON PROCEDURE P_TEST_ADMINISTRATOR TO TRIGGER USERS_CONNECT;
GRANT USAGE ON EXCEPTION E_NOT_ADMINISTRATOR TO TRIGGER USERS_CONNECT;
GRANT USAGE ON EXCEPTION E_NOT_USER TO TRIGGER USERS_CONNECT;
