-- Roles of the settings database: every user of the system has USERS, administrators also ADMINISTRATORS.
CREATE ROLE USERS;
CREATE ROLE ADMINISTRATORS;
