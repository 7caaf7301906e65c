-- Roles of a company database: every user of the system has USERS, administrators also ADMINISTRATORS.
CREATE ROLE USERS;
CREATE ROLE ADMINISTRATORS;
