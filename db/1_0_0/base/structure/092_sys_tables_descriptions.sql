-- What a table of the database is called for its users: the administration's record-state options
-- name their tables by it, and a database error names the table it failed on. The module that owns
-- a table writes its description; everyone reads them.
CREATE TABLE SYS$TABLES_DESCRIPTIONS (
    TABLE_NAME  VARCHAR(31) NOT NULL,
    DESCRIPTION VARCHAR(100) NOT NULL,
    CONSTRAINT PK_SYS$TABLES_DESCRIPTIONS PRIMARY KEY (TABLE_NAME)
);

GRANT SELECT ON SYS$TABLES_DESCRIPTIONS TO ROLE USERS;
