-- The client's catalogue file: the tree of categories and businesses, the agent's favourites
-- and the hot list. Row keys of each table ascend in insertion order.
CREATE TABLE busi_info (
  _id INTEGER PRIMARY KEY,
  busi_id INTEGER,
  parent_id INTEGER,
  busi_name TEXT,
  busi_code TEXT,
  busi_icon TEXT,
  busi_alias TEXT,
  busi_desc TEXT,
  busi_money TEXT,
  is_leaf INTEGER
);

CREATE TABLE busi_favorites (
  _id INTEGER PRIMARY KEY,
  busi_code TEXT
);

CREATE TABLE busi_top (
  _id INTEGER PRIMARY KEY,
  busi_code TEXT
);
