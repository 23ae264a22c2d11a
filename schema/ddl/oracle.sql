-- Oracle: a new REJESTR id is taken from this sequence before the insert.

CREATE SEQUENCE REJESTR_SEQ
